// The other end of a test's channel, as the job server is the program's, or a writer of a
// capture. "echo": for each 4 bytes that come on its standard input, writes "got:" and them into
// the handle sent along with them and answers "done" on the channel; ends when the channel
// ends. "say TEXT": writes TEXT to its standard output through the C runtime and ends.
#include "channel_peer_windows.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "say") == 0) {
        std::fputs(argv[2], stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 2 || std::strcmp(argv[1], "echo") != 0)
        return 2;
    return EchoOnChannel(StandardInputHandle());
}
