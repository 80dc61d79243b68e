#pragma once

#include <QFileDialog>
#include <QObject>

#include <memory>

// The handler of one opening of a file dialog: `selected` gets the chosen
// file; both connections go when the dialog finishes, however it finishes,
// so a dialog shared by several tool bars reaches only the one that opened it.
template<typename Handler>
void connectChoiceOnce(QFileDialog* dialog, QObject* context, Handler selected)
{
    auto chosen = std::make_shared<QMetaObject::Connection>();
    auto finished = std::make_shared<QMetaObject::Connection>();
    *chosen = QObject::connect(dialog, &QFileDialog::fileSelected, context, selected);
    *finished = QObject::connect(dialog, &QDialog::finished, context, [chosen, finished] {
        QObject::disconnect(*chosen);
        QObject::disconnect(*finished);
    });
}
