"""Prints each part of a workbook package in the archive's order, one line
each: its name, its compression method and the SHA-256 of its bytes. Two
workbooks that print the same are the same file but for the save times that
the archive records: workbook_parts.py PATH; exits non-zero when PATH is no
zip archive."""
import hashlib
import sys
import zipfile


def main(path):
    with zipfile.ZipFile(path) as package:
        for info in package.infolist():
            digest = hashlib.sha256(package.read(info)).hexdigest()
            print(f"{info.filename} {info.compress_type} {info.compress_size} {digest}")


if __name__ == "__main__":
    main(sys.argv[1])
