// Shows what the C runtime made of this program's command line: writes its arguments, the
// program's own name first, to the file named by the first argument, as UTF-16 text with each
// argument ended by a NUL. Exits with the number of arguments after that file's name, so that a
// test sees the exit code reach the program that started it.
#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2)
        return 255;
    FILE* out = _wfopen(argv[1], L"wb");
    if (!out)
        return 254;
    for (int i = 0; i < argc; ++i)
        std::fwrite(argv[i], sizeof(wchar_t), std::wcslen(argv[i]) + 1, out);
    return std::fclose(out) == 0 ? argc - 2 : 253;
}
