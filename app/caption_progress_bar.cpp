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
    const int drawn = std::clamp(position, 0, 100);
    if (drawn == value())
        return;
    // The bar would paint a new value at once; it is painted with the window's next paint
    // instead, together with the caption that mostly changes with it, and the batch does not
    // wait for a paint of its own at every file.
    setUpdatesEnabled(false);
    setValue(drawn);
    setUpdatesEnabled(true);
}

void CaptionProgressBar::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

#include "moc_caption_progress_bar.cpp"
