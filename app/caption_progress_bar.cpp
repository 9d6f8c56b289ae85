#include "app/caption_progress_bar.h"

#include <algorithm>

CaptionProgressBar::CaptionProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    setAlignment(Qt::AlignCenter);
}

void CaptionProgressBar::setPosition(int position) {
    m_position = position;
    setValue(std::clamp(position, 0, 100));
}

void CaptionProgressBar::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}
