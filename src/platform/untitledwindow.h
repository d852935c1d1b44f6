#pragma once

class QWidget;

// Keeps a top-level window whose title is empty untitled where the window manager reads it too.
// Qt's X11 plugin gives a window with an empty title the application's name, so the frame would
// read "Mirvo"; from now on, whenever the window's title is empty as it is made, shown or
// retitled, its title properties (_NET_WM_NAME, WM_NAME) are emptied after Qt has set them.
// A window with a title keeps it. Nothing happens on other window systems, which show an empty
// title as it is. Calling it again for the same window changes nothing.
void keepEmptyTitleEmpty(QWidget *window);
