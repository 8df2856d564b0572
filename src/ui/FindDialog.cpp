#include "ui/FindDialog.h"

#include "ui/FixedDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner, FixedDialogFlags()) {
    setObjectName(QStringLiteral("dlgFind"));
    setWindowTitle(tr("Find"));
    setModal(false);
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);

    auto* label = new QLabel(tr("Fi&nd what:"), this);
    edFindText = new QLineEdit(this);
    edFindText->setObjectName(QStringLiteral("edFindText"));
    edFindText->setMaxLength(MaxFindTextLength);
    edFindText->setMinimumWidth(200);
    label->setBuddy(edFindText);

    btnFindNext = new QPushButton(tr("Find Next"), this);
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // Enter in the field asks for the next match through the default button.
    btnFindNext->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(edFindText, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnFindNext);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(field, 1);
    main->addLayout(buttons);
    main->setAlignment(field, Qt::AlignTop);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(edFindText, &QLineEdit::textChanged, this, &TFindDialog::edFindTextChange);
    connect(btnFindNext, &QPushButton::clicked, this, &TFindDialog::btnFindNextClick);
    // Esc rejects as well: either way the dialog is only hidden.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edFindTextChange();
}

QString TFindDialog::FindText() const {
    return edFindText->text();
}

void TFindDialog::edFindTextChange() {
    // An empty find text is never searched.
    btnFindNext->setEnabled(!edFindText->text().isEmpty());
}

void TFindDialog::btnFindNextClick() {
    if (edFindText->text().isEmpty()) return;
    emit Find();
    // A message box ("Not found") gives the activation back to the main
    // window, its owner, when it closes; the search goes on from here, so
    // that the next Enter asks again.
    if (!isVisible()) return;
    activateWindow();
    raise();
}
