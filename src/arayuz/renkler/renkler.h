// Programın renk paleti: her ad bir (açık, koyu) renk çifti; durum renkleri
// tek değerlidir ve üzerlerine gelince kullanılan koyu tonlarını taşır.
//
// Görünüm modu (açık/koyu) burada tutulur; bir çiftin o anki rengi
// renkler::renk(cift) ile alınır. Görünüm değişince yeniden boyanması gereken
// widget'lar renkler::gorunum_degisince(...) ile kayıt olur. Uygulama çapında
// palet ve stil sayfasını uygulayan tema işlevi arayuz/pencere_kiti/tema.h'dedir.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

namespace renkler {

// ---------------------------------------------------------------- çiftler

struct RenkCifti {
    const char* acik;  // açık görünümde
    const char* koyu;  // koyu görünümde
};

inline constexpr RenkCifti RENK_IC_ZEMIN{"#E2E8F0", "#1A1A1A"};
inline constexpr RenkCifti RENK_PASIF_BG{"#CBD5E1", "#444444"};
inline constexpr RenkCifti RENK_PASIF_FG{"#94A3B8", "#CCCCCC"};
inline constexpr RenkCifti RENK_TAKVIM_BASLIK_ARKAPLAN{"#CBD5E1", "#333333"};
inline constexpr RenkCifti RENK_TAKVIM_BASLIK_METIN{"#0F172A", "#FFFFFF"};
inline constexpr RenkCifti RENK_TAKVIM_CIZGI{"#94A3B8", "#444444"};
inline constexpr RenkCifti RENK_POPUP_ARKAPLAN{"#F1F5F9", "#252525"};
inline constexpr RenkCifti RENK_POPUP_CERCEVE{"#94A3B8", "#3A3A3A"};
inline constexpr RenkCifti RENK_ANA_ARKAPLAN{"#E2E8F0", "#212121"};
inline constexpr RenkCifti RENK_SOL_PANEL{"#CBD5E1", "#2B2B2B"};
inline constexpr RenkCifti RENK_KART{"#CBD5E1", "#2B2B2B"};
inline constexpr RenkCifti RENK_METIN_ANA{"#0F172A", "#FFFFFF"};
inline constexpr RenkCifti RENK_METIN_SONUK{"#475569", "#CCCCCC"};
inline constexpr RenkCifti RENK_METIN_KOYU_SONUK{"#4B5563", "#B3B3B3"};
inline constexpr RenkCifti RENK_METIN_PASIF_BUTON{"#475569", "#CCCCCC"};
inline constexpr RenkCifti RENK_CIZGI{"#94A3B8", "#444444"};
inline constexpr RenkCifti RENK_OGRENCI_KATILMIYOR{"#4F5B6D", "#B3B3B3"};

// Metin renkleri ve üzerlerinde durdukları yüzeyler: her metin rengi her
// yüzeyde iki görünümde de en az 4.5:1 karşıtlıkla okunur (testler paletten
// denetler). Devre dışı metin (RENK_PASIF_FG) bilerek sönüktür, sayılmaz.
inline constexpr std::array<RenkCifti, 6> METIN_RENKLERI{RENK_METIN_ANA,        RENK_METIN_SONUK,
                                                         RENK_METIN_KOYU_SONUK, RENK_METIN_PASIF_BUTON,
                                                         RENK_TAKVIM_BASLIK_METIN, RENK_OGRENCI_KATILMIYOR};
inline constexpr std::array<RenkCifti, 7> METIN_ZEMINLERI{RENK_IC_ZEMIN,     RENK_PASIF_BG,  RENK_TAKVIM_BASLIK_ARKAPLAN,
                                                          RENK_POPUP_ARKAPLAN, RENK_ANA_ARKAPLAN, RENK_SOL_PANEL,
                                                          RENK_KART};
inline constexpr double EN_AZ_KARSITLIK = 4.5;

// İki rengin karşıtlık oranı (göreli parlaklıklarla, 1..21).
double karsitlik(const QColor& a, const QColor& b);

// `renk` `zemin` üzerinde yazı olarak en az `oran` karşıtlıkla okunuyorsa
// kendisi; değilse aynı tonun, açık zeminde koyulaşmış, koyu zeminde
// açılmış ilk okunur hali (bildirim başlıklarının durum renkleri).
QColor okunur_renk(const QColor& renk, const QColor& zemin, double oran = EN_AZ_KARSITLIK);

struct AdliCift {
    const char* ad;
    RenkCifti cift;
};

// Paletin 17 çiftinin tamamı, tablodaki sırayla (testler ve tanılama için).
inline constexpr std::array<AdliCift, 17> TUM_CIFTLER{{
    {"RENK_IC_ZEMIN", RENK_IC_ZEMIN},
    {"RENK_PASIF_BG", RENK_PASIF_BG},
    {"RENK_PASIF_FG", RENK_PASIF_FG},
    {"RENK_TAKVIM_BASLIK_ARKAPLAN", RENK_TAKVIM_BASLIK_ARKAPLAN},
    {"RENK_TAKVIM_BASLIK_METIN", RENK_TAKVIM_BASLIK_METIN},
    {"RENK_TAKVIM_CIZGI", RENK_TAKVIM_CIZGI},
    {"RENK_POPUP_ARKAPLAN", RENK_POPUP_ARKAPLAN},
    {"RENK_POPUP_CERCEVE", RENK_POPUP_CERCEVE},
    {"RENK_ANA_ARKAPLAN", RENK_ANA_ARKAPLAN},
    {"RENK_SOL_PANEL", RENK_SOL_PANEL},
    {"RENK_KART", RENK_KART},
    {"RENK_METIN_ANA", RENK_METIN_ANA},
    {"RENK_METIN_SONUK", RENK_METIN_SONUK},
    {"RENK_METIN_KOYU_SONUK", RENK_METIN_KOYU_SONUK},
    {"RENK_METIN_PASIF_BUTON", RENK_METIN_PASIF_BUTON},
    {"RENK_CIZGI", RENK_CIZGI},
    {"RENK_OGRENCI_KATILMIYOR", RENK_OGRENCI_KATILMIYOR},
}};

// ---------------------------------------------------------- durum renkleri

struct DurumRengi {
    const char* renk;   // dolgu / yazı rengi
    const char* hover;  // üzerine gelince (butonlar)
};

inline constexpr DurumRengi RENK_BASARI{"#2b9348", "#217a3a"};
inline constexpr DurumRengi RENK_ONAY{"#2fa572", "#217a54"};
inline constexpr DurumRengi RENK_HATA{"#ae3a3a", "#8c2e2e"};
inline constexpr DurumRengi RENK_UYARI{"#d48c00", "#b07500"};
inline constexpr DurumRengi RENK_BILGI{"#1f538d", "#143d66"};
inline constexpr DurumRengi RENK_BILGI_ACIK{"#3498db", "#2980b9"};

// Kenarlıksız pencerelerde saydam sayılan anahtar renk. Linux'ta bunun yerine
// Qt'nin saydam çerçevesiz pencereleri kullanılır; değer yalnız kayıt için.
inline constexpr const char* SAYDAM_ANAHTAR = "#000001";

// ------------------------------------------------------------ görünüm modu

enum class Gorunum { Acik, Koyu };

// Şu anki görünüm modu. Program açılışta koyu moddadır.
Gorunum gorunum();

// Modu değiştirir ve kayıtlı dinleyicileri (gorunum_degisince) çağırır.
// Uygulama paletini/stil sayfasını DEĞİŞTİRMEZ; onun için tema.h'deki
// temayi_uygula() kullanılır (o da bunu çağırır).
void gorunum_ayarla(Gorunum g);

// "Light" / "Dark" (araç takımının mod adları).
QString gorunum_adi(Gorunum g);

// Bir çiftin verilen / şu anki moddaki rengi.
QColor renk(const RenkCifti& c, Gorunum g);
QColor renk(const RenkCifti& c);
// Stil sayfalarına yazmak için "#RRGGBB" biçiminde ad (şu anki mod).
QString ad(const RenkCifti& c);
QString ad(const RenkCifti& c, Gorunum g);

// Görünüm değiştiğinde haber veren tekil nesne.
class GorunumBildirici : public QObject {
    Q_OBJECT
public:
    static GorunumBildirici& ornek();
signals:
    void degisti(renkler::Gorunum yeni);
};

// `islev`i hemen (hemen_calistir doğruysa) ve her görünüm değişiminde çağırır;
// `baglam` yok olunca bağlantı kendiliğinden kopar. Widget'ların renk çiftlerini
// izlemesinin yolu budur:
//   renkler::gorunum_degisince(etiket, [etiket] {
//       etiket->setStyleSheet("color:" + renkler::ad(renkler::RENK_METIN_ANA));
//   });
void gorunum_degisince(QObject* baglam, std::function<void()> islev, bool hemen_calistir = true);

}  // namespace renkler
