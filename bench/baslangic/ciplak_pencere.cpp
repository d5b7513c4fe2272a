// Çıplak pencere: yalnız Qt'ye bağlı bir program; QApplication kurar, boş
// bir QWidget'ı büyütülmüş gösterir, ilk boyamasından hemen sonra kapatır.
// Ölçümcü (bench_baslangic) başlatır: ciplak_pencere <başlatma anı, ns>.
#include "olcum_ortak.h"

int main(int argc, char** argv) {
    olcum::Kronometre ms(argc > 1 ? argv[1] : nullptr);
    olcum::Anlar a;
    a.ana = ms();
    QApplication uygulama(argc, argv);
    a.uygulama = ms();
    olcum::PencereIzleyici izleyici([](QWidget*) { return true; },
                                    [&](QWidget* w) {
                                        a.boyandi = a.kapat = ms();
                                        w->close();
                                    },
                                    [&] { a.gizlendi = ms(); });
    uygulama.installEventFilter(&izleyici);
    QWidget w;
    w.setWindowTitle(QStringLiteral("Çıplak pencere"));
    w.resize(1280, 800);
    w.setWindowState(w.windowState() | Qt::WindowMaximized);
    w.showMaximized();
    a.gosterildi = ms();
    a.kod = uygulama.exec();
    a.dongu_bitti = a.kapanis_bitti = ms();
    uygulama.removeEventFilter(&izleyici);
    olcum::sonucu_yaz(a);
    return a.kod;
}
