#pragma once

#include "convert/batch/progress_sink.h"

#include <QProgressBar>

// A bar from 0 to 100 with a caption drawn on it. Its position reads back exactly as written,
// also outside the range; only the drawn bar is clamped.
class CaptionProgressBar : public QProgressBar, public ProgressSink {
    Q_OBJECT
public:
    explicit CaptionProgressBar(QWidget* parent = nullptr);

    int position() const override { return m_position; }
    void setPosition(int position) override;
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override;

    QString text() const override { return m_caption; }

private:
    int m_position = 0;
    QString m_caption = QStringLiteral("Progress Bar");
};
