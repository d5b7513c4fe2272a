// Qt Widgets'ın üstündeki bir modül (yazdırma penceresi) de pencere çizer.
#include <QtPrintSupport/QPrintDialog>

void sonda() { QPrintDialog(nullptr).exec(); }
