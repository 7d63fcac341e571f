#pragma once
// The tool's pictures, drawn at run time so they stay crisp at any scale:
// the header picture and the small button pictures.
#include <QIcon>
#include <QPixmap>
#include <QSize>

enum class Picture {
  Header,     // a field device with its serial plug
  Connect,    // plug closing
  Disconnect, // plug apart
  Test,       // signal waves
  Setting,    // gear
  Close,      // power symbol
  Clear,      // eraser
  Ok,         // check mark
  Cancel,     // cross
  Find,       // magnifying glass
};

QPixmap DrawPicture(Picture picture, const QSize &size);

// A 16 × 16 button picture; QIcon draws its greyed twin for a disabled button.
QIcon PictureIcon(Picture picture);
