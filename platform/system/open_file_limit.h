#pragma once

// Raises the limit on open files to the most the system lets this process have, and answers
// how many more files the process may then open: a large number when there is no limit.
int FreeFileDescriptors();
