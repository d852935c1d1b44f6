#pragma once

#include <QDialog>

// An empty window titled "Mirvo", created with the others and never shown.
class PrintWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PrintWindow(QWidget *parent = nullptr);
};
