#pragma once

#include <QApplication>

// The program's application object. Its notify() is the last resort of the error handling in
// Messages::guarded(): an exception that an event handler let escape is shown in the error box
// instead of ending the program.
class MirvoApplication : public QApplication
{
    Q_OBJECT

public:
    MirvoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
