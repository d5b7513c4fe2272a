// Programın alt süreç testlerine özel derlemesi: açılış sırası gerçek
// programınkidir (programi_calistir); yalnız her mesaj kutusu, gösterildiği
// anda TOVALIN_TEST_KUTU_KAYDI dosyasına bir JSON satırı olarak eklenir ve
// "Tamam" (sorularda "Evet") ile kapatılır. Satırda kutunun başlığı, metni ve
// türünün yanında uygulamanın adı ve görünen adı da vardır (görünen ad
// ayarlanırsa pencere yöneticisi her başlığın sonuna onu ekler).
//
// Dağıtılan program (sinav_masasi) hiçbir ortam değişkenine bakmaz ve
// kutularını yalnız kullanıcı kapatır.
#include "arayuz/pencere_kiti/mesaj_kutusu.h"
#include "arayuz/pencere_kiti/test_kancalari.h"
#include "core/baslangic.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>

#include <cstdlib>

int main(int argc, char** argv) {
    const char* yol = std::getenv("TOVALIN_TEST_KUTU_KAYDI");
    if (yol && *yol) {
        const QString dosya = QString::fromLocal8Bit(yol);
        kit::test::mesaj_kancasi_kur([dosya](OzelMesajKutusu& k) {
            QJsonObject o;
            o.insert(QStringLiteral("baslik"), k.windowTitle());
            o.insert(QStringLiteral("mesaj"), k.property("ham_mesaj").toString());
            o.insert(QStringLiteral("tip"), k.tip());
            o.insert(QStringLiteral("uygulama_adi"), QCoreApplication::applicationName());
            o.insert(QStringLiteral("gorunen_ad"), QGuiApplication::applicationDisplayName());
            QFile f(dosya);
            if (f.open(QIODevice::Append)) {
                f.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n');
                f.close();
            }
            const QString buton = k.tip() == QStringLiteral("askyesno") ? QStringLiteral("Evet") : QStringLiteral("Tamam");
            if (QPushButton* b = k.buton(buton)) b->click();
        });
    }
    return programi_calistir(argc, argv);
}
