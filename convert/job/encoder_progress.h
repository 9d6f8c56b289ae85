#pragma once

#include <QByteArrayView>
#include <optional>

// The percent done in the encoder's own progress output: the last "(NN%)" in it, as in
// "Pos:   1.2s     30f (40%)" or "( 9%)", with NN from 0 to 100; nothing when the text holds none.
std::optional<int> ProgressPercentIn(QByteArrayView output);
