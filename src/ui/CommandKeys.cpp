/*
 * Builds shortcut lists by counting through modifier subsets as bit masks. The public functions
 * differ only in the modifier they hold fixed and those they let vary; Combinations does the rest,
 * and no state is kept between calls.
 */
#include "ui/CommandKeys.h"

#include <array>

namespace {

constexpr std::array<Qt::KeyboardModifier, 4> Modifiers{Qt::ShiftModifier, Qt::ControlModifier,
                                                        Qt::AltModifier, Qt::MetaModifier};

// The key with `always` held and every subset of `optional` besides.
QList<QKeySequence> Combinations(Qt::Key key, Qt::KeyboardModifiers always,
                                 Qt::KeyboardModifiers optional) {
    QList<Qt::KeyboardModifier> extras;
    for (Qt::KeyboardModifier modifier : Modifiers)
        if (optional.testFlag(modifier)) extras.append(modifier);
    QList<QKeySequence> keys;
    // Bit i of subset stands for extras[i]. Subset 0 adds nothing, so the plain key comes first;
    // four extras give 16 sequences, three give 8.
    for (qsizetype subset = 0; subset < (qsizetype(1) << extras.size()); ++subset) {
        Qt::KeyboardModifiers held = always;
        for (qsizetype i = 0; i < extras.size(); ++i)
            if (subset & (qsizetype(1) << i)) held |= extras.at(i);
        keys.append(QKeySequence(QKeyCombination(held, key)));
    }
    return keys;
}

} // namespace

QList<QKeySequence> AnyModifiers(Qt::Key key) {
    return Combinations(key, Qt::NoModifier,
                        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                            Qt::MetaModifier);
}

QList<QKeySequence> CtrlWithAny(Qt::Key key) {
    return Combinations(key, Qt::ControlModifier,
                        Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
}

QList<QKeySequence> MnemonicKeys(const QString& caption) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    // An empty sequence has no first key, so this must come before mnemonic[0].
    if (mnemonic.isEmpty()) return {};
    // Only the key is taken from the mnemonic; Alt is supplied again as the held modifier.
    return Combinations(mnemonic[0].key(), Qt::AltModifier, Qt::ShiftModifier | Qt::MetaModifier);
}
