#pragma once

#include <QObject>
#include <cstdint>

class QPlainTextEdit;

// Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+mouse wheel over a text area make
// its text larger, smaller or the usual size again. The size is the stored
// text size, kept where the owner holds it (the main window's in its
// session's options), so that nothing keeps a copy; the area shows it plus
// an offset of its own (the read-me viewer's text is a pixel larger than
// the karbule's).
class TTextZoom : public QObject {
    Q_OBJECT

public:
    // size outlives the zoom; it is brought into range and shown at once.
    TTextZoom(QPlainTextEdit* edit, std::int32_t& size, int offset = 0);

    int Size() const { return FSize; }
    void SetSize(int size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* FEdit;
    std::int32_t& FSize;
    int FOffset;
};
