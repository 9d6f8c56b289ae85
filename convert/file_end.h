#pragma once

#include <QString>

// How one entry of a batch ended.
struct FileEnd {
    enum class Kind {
        Converted,
        Failed,
        // An entry of a source that an earlier entry converted; told for every such entry.
        Repeated
    };
    Kind kind = Kind::Failed;
    QString source;
    QString output;
    QString reason;
    // Converted, but the output holds no sound although the source has a sound track.
    bool withoutSound = false;
};
