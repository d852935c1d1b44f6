#pragma once

class QDialog;
class QPushButton;
class QWidget;

class QSize;

// Puts a window, frame and all, in the middle of the screen it is on.
void centreOnScreen(QWidget *window);

// A shown top-level window whose outer size, frame and title bar included, is `frameSize`: once
// the window manager has framed it, the window is made smaller by the frame and centred again.
// A window without a frame keeps its size, which should then be `frameSize` already.
void fitFrameWhenFramed(QWidget *window, const QSize &frameSize);

// The raised strip along a dialog's foot, `width` wide from `top`, with its "&Luk" button
// (objectName BitBtn1) at the right end; the button closes the dialog.
QPushButton *addCloseStrip(QDialog *dialog, int top, int width);
