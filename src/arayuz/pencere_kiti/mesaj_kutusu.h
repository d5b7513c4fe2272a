// Programın tek mesaj kutusu: bilgi, uyarı, hata ve evet/hayır soruları.
//
// ozel_mesaj_kutusu() kutuyu modal gösterir, iç olay döngüsünde kapanmasını
// bekler ve cevabı döner: "Tamam" ve "Evet" true, "Hayır" ve butonsuz kapanış
// false. Bilinmeyen `tip` "info" gibi davranır.
//
// Kutu hiçbir zaman kendiliğinden kapanmaz: kullanıcı cevaplayana kadar açık
// kalır. Testler kutuyu kit::test::MesajYakalayici (test_kancalari.h) ile
// gözler ve cevaplar; hiçbir test modal kutuda beklemez (test programlarının
// ortak main'i, yakalayıcı kurmamış testler için kutuyu butonsuz kapatan bir
// kanca kurar).
#pragma once

#include "arayuz/pencere_kiti/akilli_toplevel.h"

#include <QList>
#include <QString>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;

bool ozel_mesaj_kutusu(const QString& baslik, const QString& mesaj,
                       const QString& tip = QStringLiteral("info"),
                       const QString& justify = QStringLiteral("center"));

// Dört standart mesaj işlevi (tip sabit; yalnız `justify` etkilidir).
bool bilgi_goster(const QString& baslik, const QString& mesaj, const QString& justify = QStringLiteral("center"));
bool hata_goster(const QString& baslik, const QString& mesaj, const QString& justify = QStringLiteral("center"));
bool uyari_goster(const QString& baslik, const QString& mesaj, const QString& justify = QStringLiteral("center"));
bool evet_hayir_sor(const QString& baslik, const QString& mesaj, const QString& justify = QStringLiteral("center"));

// Evet/Hayır/İptal sorusu: araç takımının standart kutusu (temalı kutu değil).
// Evet -> true, Hayır -> false, İptal ya da kapatma -> boş.
std::optional<bool> evet_hayir_iptal_sor(QWidget* ust, const QString& baslik, const QString& mesaj);

// Kutunun kendisi (testler ve ekran görüntüleri için açık).
class OzelMesajKutusu : public AkilliToplevel {
    Q_OBJECT
public:
    static constexpr int MIN_GENISLIK = 450;
    static constexpr int MIN_YUKSEKLIK = 250;
    static constexpr int SARMA_GENISLIGI = 380;

    OzelMesajKutusu(const QString& baslik, const QString& mesaj, const QString& tip = QStringLiteral("info"),
                    const QString& justify = QStringLiteral("center"));

    // Metin kuralı: soldan sağa, örtüşmeden her "\n\n" tek "\n" olur; sonra her
    // "\n" ikiye katlanır.
    static QString metni_hazirla(const QString& mesaj);
    // "info", "error", "warning", "askyesno"; başka her değer "info".
    static QString tipi_coz(const QString& tip);

    QString tip() const { return tip_; }
    QString justify() const { return justify_; }
    QFrame* panel() const { return panel_; }
    QLabel* logo_etiketi() const { return logo_; }  // logo yoksa nullptr
    QLabel* baslik_etiketi() const { return baslik_; }
    QLabel* sembol_etiketi() const { return sembol_; }
    QLabel* metin_etiketi() const { return metin_; }
    QList<QPushButton*> butonlar() const { return butonlar_; }
    QPushButton* buton(const QString& metin) const;  // yoksa nullptr

    bool yanit() const { return yanit_; }
    // Cevabı saklar ve pencereyi yok eder (butonların yaptığı).
    void kapat(bool yanit);

    // Ekranın ortasına yerleştirir (tam sayı yarımlarla).
    void ortala();

signals:
    // kapat() pencereyi yok etmeden hemen önce yayar.
    void yanitlandi(bool yanit);

private:
    bool kapandi_ = false;
    QString tip_;
    QString justify_;
    QFrame* panel_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* baslik_ = nullptr;
    QLabel* sembol_ = nullptr;
    QLabel* metin_ = nullptr;
    QList<QPushButton*> butonlar_;
    bool yanit_ = false;
};
