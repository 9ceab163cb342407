// The run log ".\\Kestrix.log" in the working directory.
#pragma once

// An empty tag deletes the log and does nothing else. Any other tag appends
// one line "time tag message"; the caller ends the message with "\n". When the
// log cannot be opened the line is lost.
void WriteLog(const char* tag, const char* message);
