#pragma once

#include <QObject>

class QPlainTextEdit;

// Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl+mouse wheel over a text area make
// its text larger, smaller or the usual size again. The size is the stored
// text size; the area shows it plus an offset of its own (the read-me
// viewer's text is a pixel larger than the karbule's).
class TTextZoom : public QObject {
    Q_OBJECT

public:
    TTextZoom(QPlainTextEdit* edit, int size, int offset = 0);

    int Size() const { return FSize; }
    void SetSize(int size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* FEdit;
    int FSize;
    int FOffset;
};
