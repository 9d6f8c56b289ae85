#pragma once

#include <QString>

// Where a conversion shows how far it is: a caption and a position, normally 0 to 100 but read
// back exactly as written, whatever the value.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual int position() const = 0;
    virtual void setPosition(int position) = 0;
};
