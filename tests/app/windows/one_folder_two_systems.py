"""A Linux and a Windows conversion (kestrix.com under Wine) into one folder,
each from a working directory of its own with trains of its own: whichever
holds the folder first, the other is refused and touches nothing, in both
orders; a holder that is killed leaves a lock that the other system takes
over; a link planted at trains.xlsx.lock is refused by both and never
followed, nor one at the name it goes aside under as it is let go. The holder is stopped (SIGSTOP) once it holds the lock, so the two
meet however fast either runs.
Usage: one_folder_two_systems.py SOURCE_DIR LINUX_KESTRIX ENV... LAUNCHER... WINDOWS_KESTRIX"""
import fcntl
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# The tests' workbook reader, tests/support/read_workbook.py.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from read_workbook import values

IN_USE = "trains.xlsx is in use by another conversion"
NOT_A_LOCK_FILE = "trains.xlsx.lock is a link or a folder, not a lock file"
HOLDER_TRAINS = 10000  # the most a conversion takes: the longest hold
# Tries at catching a holder while it holds: one that ends before it is
# stopped (a loaded machine) is started again.
CATCH_TRIES = 5
# The longest wait for the system to let go of a killed holder's lock.
KILL_CLEANUP_SECONDS = 30


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def done(statuses):
    """A conversion that ended well: the working directory's trains, which may
    differ from the folder's (the status then says so)."""
    return len(statuses) == 1 and statuses[0].startswith("Operation Done")


def trains_json(prefix, count):
    trains = ",\n".join(
        '{"name": "%s%d", "entry": "Veloran", "timeIn": "06:00", "exit": "Ostbridge", "timeOut": "06:40",'
        ' "type": "E", "wait": "", "stock": "", "notes": ""}' % (prefix, i) for i in range(count))
    return '{ "trains": [' + trains + "]\n}"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def lock_held(path):
    """Whether another holds the first byte of the file at path (False where
    there is none), tested without taking it."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
    except OSError:
        return False
    try:
        probe = struct.pack("hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 0, 1, 0)
        answer = fcntl.fcntl(fd, fcntl.F_OFD_GETLK, probe)
        return struct.unpack("hhqqi4x", answer)[0] != fcntl.F_UNLCK
    finally:
        os.close(fd)


def snapshot(folder):
    """Every name in the folder with what it is: a link's target, a file's bytes."""
    seen = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        seen[name] = ("link", os.readlink(path)) if os.path.islink(path) else ("file", read(path))
    return seen


class Side:
    """One system's kestrix, run in its own working directory."""

    def __init__(self, name, work, command, folder_argument, environment):
        self.name, self.work, self.command = name, work, command
        self.folder_argument, self.environment = folder_argument, environment

    def start(self):
        return subprocess.Popen(self.command + ["--folder", self.folder_argument, "--convert"], cwd=self.work,
                                env=self.environment, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE)

    @staticmethod
    def outcome(process):
        out, err = process.communicate()
        lines = (out + err).decode(errors="replace").replace("\r\n", "\n").splitlines()
        # The statuses alone, errors without "kestrix: ".
        statuses = [line[len("kestrix: "):] if line.startswith("kestrix: ") else line for line in lines
                    if not line.startswith(("Wrote ", "kestrix: hint: ", "wine: "))]
        return process.returncode, statuses

    def convert(self):
        return self.outcome(self.start())


class Folders:
    def __init__(self, root, linux, windows_command, windows_environment):
        self.root = root
        # Inside the Windows working directory, which names it as a user of
        # the folder browser does ("sim"); the Linux program names it whole.
        self.folder = os.path.join(root, "windows", "sim")
        self.outside = os.path.join(root, "outside")
        self.lock = os.path.join(self.folder, "trains.xlsx.lock")
        self.workbook = os.path.join(self.folder, "trains.xlsx")
        linux_environment = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        self.linux = Side("Linux", os.path.join(root, "linux"), [linux], self.folder, linux_environment)
        self.windows = Side("Windows", os.path.join(root, "windows"), windows_command, "sim",
                            windows_environment)

    def fresh(self, source):
        """Both working directories with trains of their own ("L...", "W..."),
        the folder holding the workbook of an earlier conversion."""
        for entry in os.listdir(self.root):
            shutil.rmtree(os.path.join(self.root, entry))
        for side, prefix in ((self.linux, "L"), (self.windows, "W")):
            os.makedirs(side.work)
            shutil.copy(os.path.join(source, "res", "Empty.xlsx"), side.work)
            write(os.path.join(side.work, "trains.json"), trains_json(prefix, HOLDER_TRAINS))
        os.makedirs(self.folder)
        os.makedirs(self.outside)
        write(os.path.join(self.folder, "trains.json"), trains_json("F", 3))
        write(os.path.join(self.outside, "file"), "the user's own file")
        status, statuses = self.linux.convert()
        check(status == 0 and done(statuses), "the earlier conversion: %s %s" % (status, statuses))

    def expect_written_by(self, side, what, whole_folder=True):
        """The workbook is all the side's, and the folder holds nothing else
        (or, whole_folder False, no lock file: what a killed conversion left
        of its template copy is the copy's affair)."""
        prefix = side.name[0]
        found = values(self.workbook, "A2", "A%d" % (HOLDER_TRAINS + 1))
        check(found == [prefix + "0", "%s%d" % (prefix, HOLDER_TRAINS - 1)],
              "%s: the workbook is not all the %s conversion's: A2, A%d are %s" %
              (what, side.name, HOLDER_TRAINS + 1, found))
        names = sorted(os.listdir(self.folder))
        if whole_folder:
            check(names == ["trains.json", "trains.xlsx"], "%s: the folder holds %s" % (what, names))
        else:
            check(not {"trains.xlsx.lock", ".trains.xlsx.lock.gone"} & set(names),
                  "%s: a lock file is left: %s" % (what, names))

    def expect_outside_untouched(self, what):
        check(sorted(os.listdir(self.outside)) == ["file"], "%s: outside, %s" % (what, os.listdir(self.outside)))
        check(read(os.path.join(self.outside, "file")) == b"the user's own file", "%s: the outside file changed" % what)

    def hold(self, side):
        """Starts the side's conversion and stops it while it holds the folder."""
        for _ in range(CATCH_TRIES):
            process = side.start()
            while process.poll() is None and not lock_held(self.lock):
                time.sleep(0.0005)
            process.send_signal(signal.SIGSTOP)
            if process.poll() is None and lock_held(self.lock):
                return process
            process.send_signal(signal.SIGCONT)
            status, statuses = Side.outcome(process)
            check(status == 0, "%s holder: %s %s" % (side.name, status, statuses))
        raise Failure("the %s conversion ended %d times before it could be stopped holding the folder" %
                      (side.name, CATCH_TRIES))


def one_refused_while_the_other_holds(f, holder, newcomer):
    what = "%s holding, %s converting" % (holder.name, newcomer.name)
    process = f.hold(holder)
    try:
        before = snapshot(f.folder)
        check(any(kind == "file" and data == f.previous for kind, data in before.values()),
              "%s: the previous workbook is nowhere in the folder" % what)
        status, statuses = newcomer.convert()
        check(status == 1 and statuses == [IN_USE], "%s: %s %s" % (what, status, statuses))
        check(snapshot(f.folder) == before, "%s: the refused conversion changed the folder" % what)
        check(lock_held(f.lock), "%s: the holder's lock was taken from it" % what)
    finally:
        process.send_signal(signal.SIGCONT)
    status, statuses = Side.outcome(process)
    check(status == 0 and done(statuses), "%s: the holder: %s %s" % (what, status, statuses))
    f.expect_written_by(holder, what)
    # Let go of, the folder is the newcomer's. (A Windows conversion after a
    # Linux one is every case's first Windows run.)
    if newcomer is f.linux:
        status, statuses = newcomer.convert()
        check(status == 0 and done(statuses), "%s, after: %s %s" % (what, status, statuses))
        f.expect_written_by(newcomer, what + ", after")
    f.expect_outside_untouched(what)


def a_killed_holders_lock_is_taken_over(f, holder, newcomer):
    what = "%s killed holding, %s converting" % (holder.name, newcomer.name)
    process = f.hold(holder)
    process.kill()
    process.communicate()
    # Wine's server lets go of a killed program's locks once it sees it gone.
    give_up = time.monotonic() + KILL_CLEANUP_SECONDS
    while lock_held(f.lock) and time.monotonic() < give_up:
        time.sleep(0.01)
    check(os.path.isfile(f.lock) and not lock_held(f.lock), "%s: no lock file left unheld" % what)
    status, statuses = newcomer.convert()
    check(status == 0 and done(statuses), "%s: %s %s" % (what, status, statuses))
    f.expect_written_by(newcomer, what, whole_folder=False)
    f.expect_outside_untouched(what)


def a_planted_link_is_refused(f, side, target):
    what = "%s with a link to %s" % (side.name, target)
    os.symlink(os.path.join(f.outside, target), f.lock)
    before = snapshot(f.folder)
    status, statuses = side.convert()
    check(status == 1 and statuses == [NOT_A_LOCK_FILE], "%s: %s %s" % (what, status, statuses))
    check(snapshot(f.folder) == before, "%s: the folder changed" % what)
    check(read(f.workbook) == f.previous, "%s: the previous workbook changed" % what)
    f.expect_outside_untouched(what)
    os.remove(f.lock)


def a_link_where_the_lock_goes_aside_is_replaced(f, side):
    what = "%s with a link at .trains.xlsx.lock.gone" % side.name
    os.symlink(os.path.join(f.outside, "file"), os.path.join(f.folder, ".trains.xlsx.lock.gone"))
    status, statuses = side.convert()
    check(status == 0 and done(statuses), "%s: %s %s" % (what, status, statuses))
    f.expect_written_by(side, what)
    f.expect_outside_untouched(what)


def main(source, linux, *rest):
    if not linux or not os.access(linux, os.X_OK):
        print("no Linux kestrix to compare with (KESTRIX_LINUX_PROGRAM: '%s')" % linux, file=sys.stderr)
        return 1
    environment = dict(os.environ)
    rest = list(rest)
    while rest and "=" in rest[0] and not rest[0].startswith("/"):
        key, value = rest.pop(0).split("=", 1)
        environment[key] = value
    root = tempfile.mkdtemp(prefix="kx-two-systems-")
    f = Folders(root, linux, rest, environment)
    cases = []
    for holder, newcomer in ((f.linux, f.windows), (f.windows, f.linux)):
        cases.append(lambda h=holder, n=newcomer: one_refused_while_the_other_holds(f, h, n))
        cases.append(lambda h=holder, n=newcomer: a_killed_holders_lock_is_taken_over(f, h, n))
    for side in (f.linux, f.windows):
        for target in ("file", "nothing"):
            cases.append(lambda s=side, t=target: a_planted_link_is_refused(f, s, t))
    cases.append(lambda: a_link_where_the_lock_goes_aside_is_replaced(f, f.windows))
    failed = 0
    try:
        for case in cases:
            f.fresh(source)
            f.previous = read(f.workbook)
            try:
                case()
            except Failure as failure:
                print("FAILED: %s" % failure, file=sys.stderr)
                failed = 1
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if not failed:
        print("%d cases: each conversion refused or done as it should be" % len(cases))
    return failed


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
