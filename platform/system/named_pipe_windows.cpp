#include "platform/system/named_pipe.h"

#include <windows.h>

// Windows keeps its named pipes apart from the file system, under \\.\pipe\, so no pipe can
// stand under the sound file's name in the output folder where the decoder and the encoder look
// for it. Nothing is made, and the sound is decoded into a file of that name before the encoder
// runs.
NamedPipe::NamedPipe(QString path) : m_path(std::move(path)), m_error(ERROR_NOT_SUPPORTED) {}

void NamedPipe::release() const {}
