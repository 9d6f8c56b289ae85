#include "convert/job/job_server.h"
#include "platform/system/standard_output.h"

#include <cstdlib>

// The job server's own program: small, with no window libraries to load, so that a run's first
// file starts soon. It serves the jobs sent on its standard input and ends when the program that
// started it has closed its side and the last job has ended.
int main() {
    HoldStandardDescriptors();
    ServeJobsOnInput();
    return EXIT_SUCCESS;
}
