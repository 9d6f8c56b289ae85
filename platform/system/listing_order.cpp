#include "platform/system/listing_order.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {
// What QString::compare with Qt::CaseInsensitive compares when the name holds no surrogate: each
// character case-folded on its own. Names compared by these keys once each sort far faster than
// by folding both names at every compare. Empty when the name holds a surrogate, whose pair
// that compare folds as one character.
std::optional<QString> FoldedKey(const QString& name) {
    QString key(name.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(key.data());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        if (unit < 0x80)
            out[i] = unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit;
        else if (QChar::isSurrogate(unit))
            return std::nullopt;
        else
            out[i] = char16_t(QChar::toCaseFolded(char32_t(unit)));
    }
    return key;
}

struct KeyedName {
    QString key;
    QString name;
    int value = 0;
};

// Sorts a run at a time, then merges run pair by run pair, pausing in between.
template <class Less>
void SortInRuns(std::vector<KeyedName>& keyed, const ListingPause& pause, Less less) {
    if (!pause || keyed.size() <= std::size_t(EntriesPerPause)) {
        std::sort(keyed.begin(), keyed.end(), less);
        return;
    }
    const auto at = [&](std::size_t index) {
        return keyed.begin() + std::ptrdiff_t(std::min(index, keyed.size()));
    };
    const std::size_t run = std::size_t(EntriesPerPause);
    for (std::size_t first = 0; first < keyed.size(); first += run) {
        pause();
        std::sort(at(first), at(first + run), less);
    }
    for (std::size_t width = run; width < keyed.size(); width *= 2) {
        for (std::size_t first = 0; first + width < keyed.size(); first += 2 * width) {
            pause();
            std::inplace_merge(at(first), at(first + width), at(first + 2 * width), less);
        }
    }
}

} // namespace

void SortForListing(QStringList& names, QList<int>* values, const ListingPause& pause) {
    std::vector<KeyedName> keyed;
    keyed.reserve(std::size_t(names.size()));
    bool allKeyed = true;
    for (qsizetype i = 0; i < names.size(); ++i) {
        std::optional<QString> key = allKeyed ? FoldedKey(names[i]) : std::nullopt;
        allKeyed = allKeyed && key.has_value();
        keyed.push_back(
            {key ? std::move(*key) : QString(), std::move(names[i]), values ? (*values)[i] : 0});
    }
    if (allKeyed) {
        SortInRuns(keyed, pause, [](const KeyedName& a, const KeyedName& b) {
            const int byKey = QStringView(a.key).compare(QStringView(b.key));
            return byKey != 0 ? byKey < 0 : a.name < b.name;
        });
    } else {
        SortInRuns(keyed, pause, [](const KeyedName& a, const KeyedName& b) {
            const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a.name < b.name;
        });
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        names[i] = std::move(keyed[std::size_t(i)].name);
        if (values)
            (*values)[i] = keyed[std::size_t(i)].value;
    }
}

void SortNamesForListing(QStringList& names, const ListingPause& pause) {
    SortForListing(names, nullptr, pause);
}
