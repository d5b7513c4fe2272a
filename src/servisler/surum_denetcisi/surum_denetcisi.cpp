#include "servisler/surum_denetcisi/surum_denetcisi.h"

#include "platform/masaustu/masaustu.h"
#include "platform/windows_uyum/windows_uyum.h"
#include "veritabani/kayit_merkezi/kayit_merkezi.h"
#include "veritabani/kayit_merkezi/kurulum_ayarlari.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <climits>
#include <iostream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

std::atomic<int> zaman_asimi{surum_denetcisi::ZAMAN_ASIMI_MS};

// ---- Kapanışta durdurma
//
// Her istek kendi iş parçacığının yerel olay döngüsünde yürür (açılış
// denetimi ve destek ekranının kendiliğinden denetimi işçi iş parçacığında,
// kullanıcının başlattığı denetim arayüz iş parçacığında). durdur() bu
// istekleri, sahibi olan iş parçacığına sıraya konmuş bir abort() ile keser:
// isteğin yerel döngüsü onu hemen işler, istek biter, denetim döner. Kayıt,
// cevap nesnesi yok edilmeden önce (kilit altında) silinir; silinen bir
// nesneye sıraya konmuş çağrıyı Qt nesneyle birlikte atar.
std::mutex istek_kilidi;
bool durduruldu = false;                      // istek_kilidi altında
std::vector<QNetworkReply*> suren_istekler;   // istek_kilidi altında

bool durduruldu_mu() {
    std::lock_guard<std::mutex> k(istek_kilidi);
    return durduruldu;
}

class IstekKaydi {
public:
    explicit IstekKaydi(QNetworkReply* cevap) : cevap_(cevap) {
        std::lock_guard<std::mutex> k(istek_kilidi);
        if (durduruldu) return;
        suren_istekler.push_back(cevap_);
        kayitli_ = true;
    }
    ~IstekKaydi() {
        std::lock_guard<std::mutex> k(istek_kilidi);
        if (kayitli_) suren_istekler.erase(std::find(suren_istekler.begin(), suren_istekler.end(), cevap_));
    }
    IstekKaydi(const IstekKaydi&) = delete;
    IstekKaydi& operator=(const IstekKaydi&) = delete;
    // Kayıt sırasında program zaten kapanıyordu: istek hiç beklenmez.
    bool kayitli() const { return kayitli_; }

private:
    QNetworkReply* cevap_;
    bool kayitli_ = false;
};

// 64 bit Windows 10 üzerindeki bir masaüstü tarayıcısının kimliği.
constexpr const char* KULLANICI_AJANI = "Mozilla/5.0 (Windows NT 10.0; Win64; x64)";

using json = nlohmann::json;

// Bir JSON değerinin metin hali (metin kendisi, doğruluk değerleri True/False).
std::string metin_hali(const json& d) {
    if (d.is_string()) return d.get<std::string>();
    if (d.is_boolean()) return d.get<bool>() ? "True" : "False";
    if (d.is_null()) return "None";
    return d.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string kirpilmis(const std::string& s) { return QString::fromStdString(s).trimmed().toStdString(); }

// "zorunlu": JSON true, 1 ya da "true"/"1" metni doğrudur; başka her şey yanlış.
bool zorunlu_oku(const json& cevap) {
    auto it = cevap.find("zorunlu");
    if (it == cevap.end()) return false;
    const json& d = *it;
    if (d.is_boolean()) return d.get<bool>();
    if (d.is_number_integer() || d.is_number_unsigned()) return d.get<long long>() == 1;
    if (d.is_number_float()) return d.get<double>() == 1.0;
    if (d.is_string()) {
        const QString m = QString::fromStdString(d.get<std::string>()).trimmed().toLower();
        return m == QLatin1String("true") || m == QLatin1String("1");
    }
    return false;
}

// "notlar": yoksa ya da null ise boş metin; varsa metin hali, kırpılmış.
std::string notlar_oku(const json& cevap) {
    auto it = cevap.find("notlar");
    if (it == cevap.end() || it->is_null()) return {};
    return kirpilmis(metin_hali(*it));
}

// Sorgusuz adres: hata satırlarında yalnız bu görünür (API anahtarı sorgudadır).
QString sorgusuz(const QUrl& adres) {
    return adres.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

// Qt'nin hata metni isteğin tam adresini (dolayısıyla API anahtarını) içerebilir:
// adres sorgusuz haliyle, anahtar kalırsa yıldızlarla değiştirilir.
QString hata_metnini_temizle(QString metin, const QUrl& tam_adres, const QString& anahtar) {
    const QString yalin = sorgusuz(tam_adres);
    for (const QString& bicim : {tam_adres.toString(QUrl::FullyEncoded), tam_adres.toString(),
                                 tam_adres.toDisplayString()})
        if (!bicim.isEmpty()) metin.replace(bicim, yalin);
    if (!anahtar.isEmpty()) {
        metin.replace(QString::fromLatin1(QUrl::toPercentEncoding(anahtar)), QStringLiteral("***"));
        metin.replace(anahtar, QStringLiteral("***"));
    }
    const int soru = metin.indexOf(QLatin1Char('?'));
    if (soru >= 0 && metin.indexOf(QStringLiteral("api_key"), soru) >= 0) metin = metin.left(soru);
    if (!metin.contains(yalin)) metin += QStringLiteral(" (") + yalin + QStringLiteral(")");
    return metin;
}

struct HamCevap {
    int durum = 0;
    QByteArray govde;
};

// Tek GET isteği, çağıran iş parçacığında yerel olay döngüsüyle. Bağlantı ya
// da protokol hatasında, temizlenmiş metniyle std::runtime_error fırlatır.
HamCevap istek_yap(const QString& adres, const QString& api_anahtari) {
    windows_uyum::https_hazirligini_yap();   // güven listesi ilk istekten önce bir kez kurulur
    QUrl url(adres);
    if (!url.isValid() || url.scheme().isEmpty()) throw std::runtime_error("Geçersiz adres: " + sorgusuz(url).toStdString());

    // "t" ve "api_key" sorguya bu sırayla eklenir, form kodlamasıyla.
    const double simdi = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString t = QString::number(simdi, 'g', QLocale::FloatingPointShortest);
    QByteArray sorgu = url.query(QUrl::FullyEncoded).toLatin1();
    if (!sorgu.isEmpty()) sorgu += '&';
    sorgu += "t=" + QUrl::toPercentEncoding(t) + "&api_key=" + QUrl::toPercentEncoding(api_anahtari);
    url.setQuery(QString::fromLatin1(sorgu), QUrl::StrictMode);

    QNetworkRequest istek(url);
    istek.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(KULLANICI_AJANI));
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    istek.setTransferTimeout(zaman_asimi.load());

    QNetworkAccessManager yonetici;
    std::unique_ptr<QNetworkReply> cevap(yonetici.get(istek));
    // Cevap nesnesinden sonra kurulur, ondan önce yok olur.
    const IstekKaydi kayit(cevap.get());
    QEventLoop dongu;
    QObject::connect(cevap.get(), &QNetworkReply::finished, &dongu, &QEventLoop::quit);
    // Güvenlik ağı: bağlantı kurulduktan sonra takılan bir aktarımda da döngü biter.
    QTimer emniyet;
    emniyet.setSingleShot(true);
    QObject::connect(&emniyet, &QTimer::timeout, cevap.get(), &QNetworkReply::abort);
    // Program kapanıyor: istek hiç beklenmez.
    if (!kayit.kayitli()) cevap->abort();
    if (!cevap->isFinished()) {
        emniyet.start(zaman_asimi.load() * 3);
        // Kullanıcı girdisi bu arada işlenmez: arayüz iş parçacığında çağrılınca
        // pencere cevap gelene kadar tepki vermez.
        dongu.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Döngü cevap bitmeden de bitebilir (arayüz iş parçacığında program
    // kapanırken bütün olay döngüleri biter): istek kesilir.
    const bool yarida_kaldi = !cevap->isFinished();
    if (yarida_kaldi) cevap->abort();

    HamCevap h;
    const QVariant durum = cevap->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (durum.isValid()) {
        h.durum = durum.toInt();
        if (h.durum != 200) return h;   // durum kodu cevaptır; hata satırı yok
    }
    if (cevap->error() != QNetworkReply::NoError) {
        QString metin = cevap->error() != QNetworkReply::OperationCanceledError ? cevap->errorString()
                        : yarida_kaldi || durduruldu_mu() ? QStringLiteral("Program kapanırken istek durduruldu")
                                          : QStringLiteral("İstek zaman aşımına uğradı (%1 ms)").arg(zaman_asimi.load());
        throw std::runtime_error(hata_metnini_temizle(metin, url, api_anahtari).toStdString());
    }
    h.govde = cevap->readAll();
    return h;
}

// Cevaptaki iç içe dizi/nesne sayısının sınırı. Daha derin bir cevap (bozuk
// ya da kötü niyetli bir sunucudan) metne çevrilirken yığını taşırırdı; okuma
// hemen durur ve cevap bozuk sayılır.
constexpr int EN_DERIN_DUZEY = 512;

bool derinlik_siniri(int duzey, json::parse_event_t olay, json&) {
    if ((olay == json::parse_event_t::object_start || olay == json::parse_event_t::array_start) &&
        duzey >= EN_DERIN_DUZEY)
        throw std::runtime_error("Cevapta iç içe değerler çok derin.");
    return true;
}

void bekleyenleri_temizle() {
    // Sessiz: ilk başarısız yazmada durulur, bir şey yazdırılmaz.
    try {
        for (const char* anahtar : {"bekleyen_guncelleme_surum", "bekleyen_guncelleme_link",
                                    "bekleyen_guncelleme_notlar", "bekleyen_guncelleme_zorunlu"})
            ayar_kaydet(anahtar, std::string());
    } catch (...) {
    }
}

}  // namespace

namespace surum_denetcisi {
void zaman_asimi_ayarla(int ms) { zaman_asimi = ms > 0 ? ms : ZAMAN_ASIMI_MS; }

void durdur() {
    std::lock_guard<std::mutex> k(istek_kilidi);
    durduruldu = true;
    for (QNetworkReply* cevap : suren_istekler)
        QMetaObject::invokeMethod(cevap, &QNetworkReply::abort, Qt::QueuedConnection);
}

void durdurmayi_kaldir() {
    std::lock_guard<std::mutex> k(istek_kilidi);
    durduruldu = false;
}
}  // namespace surum_denetcisi

std::vector<long long> surum_parcala(const std::string& v) {
    QString temiz_v = QString::fromStdString(v).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    static const QRegularExpression rakam_disi(QStringLiteral("[^\\d.]"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    temiz_v.remove(rakam_disi);
    if (temiz_v.isEmpty()) return {0};
    std::vector<long long> parcalar;
    for (const QString& parca : temiz_v.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        long long deger = 0;
        bool hepsi_rakam = true;
        for (QChar c : parca) {
            const int r = c.digitValue();
            if (r < 0) {
                hepsi_rakam = false;
                break;
            }
            // Akıl dışı uzun sayılar taşmak yerine en büyük değerde kalır.
            deger = deger > (LLONG_MAX - r) / 10 ? LLONG_MAX : deger * 10 + r;
        }
        if (hepsi_rakam) parcalar.push_back(deger);
    }
    return parcalar;
}

bool surum_daha_yeni(const std::string& sunucu_surum, const std::string& mevcut_surum) {
    std::vector<long long> s_parts = surum_parcala(sunucu_surum);
    std::vector<long long> m_parts = surum_parcala(mevcut_surum);
    const size_t max_len = std::max(s_parts.size(), m_parts.size());
    s_parts.resize(max_len, 0);
    m_parts.resize(max_len, 0);
    return s_parts > m_parts;
}

GuncellemeSonucu guncelleme_var_mi(const std::string& mevcut_surum) {
    std::string store_link;
    std::string adres;
    std::string api_anahtari;
    try {
        store_link = kurulum::oku(kurulum::MAGAZA_UYGULAMA_LINKI);
        adres = kirpilmis(kurulum::oku(kurulum::GUNCELLEME_ADRESI));
        api_anahtari = kurulum::oku(kurulum::GUNCELLEME_API_ANAHTARI);
    } catch (...) {
        adres.clear();
    }
    const GuncellemeSonucu yok{false, mevcut_surum, false, store_link, ""};
    // Adres yoksa ya da program kapanıyorsa istek yapılmaz.
    if (adres.empty() || durduruldu_mu()) return yok;

    try {
        const HamCevap h = istek_yap(QString::fromStdString(adres), QString::fromStdString(api_anahtari));
        if (h.durum != 200) return yok;

        const json cevap = json::parse(h.govde.toStdString(), derinlik_siniri);
        if (!cevap.is_object()) throw std::runtime_error("Cevap bir JSON nesnesi değil.");
        if (auto hata = cevap.find("hata"); hata != cevap.end()) {
            std::cout << "Güncelleme API Hatası: " << metin_hali(*hata) << std::endl;
            return yok;
        }

        // Sürümü olmayan (ya da null) cevap yeni sürüm bildirmez.
        auto s = cevap.find("surum");
        const bool surum_var = s != cevap.end() && !s->is_null();
        std::string sunucu_surum;
        if (surum_var) {
            sunucu_surum = QString::fromStdString(kirpilmis(metin_hali(*s)))
                               .replace(QLatin1Char(','), QLatin1Char('.'))
                               .toStdString();
        }
        const bool zorunlu = zorunlu_oku(cevap);
        const std::string notlar = notlar_oku(cevap);

        if (surum_var && surum_daha_yeni(sunucu_surum, mevcut_surum))
            return GuncellemeSonucu{true, sunucu_surum, zorunlu, store_link, notlar};
    } catch (const std::exception& e) {
        std::cout << "Güncelleme sunucusuna bağlanılamadı: " << e.what() << std::endl;
        return yok;
    }
    bekleyenleri_temizle();
    return yok;
}

void microsoft_store_ac() {
    // Bağlantılar kurulum ayarlarındadır; okunamayan bağlantı yok sayılır.
    auto oku = [](const char* anahtar) {
        try {
            return QString::fromStdString(kurulum::oku(anahtar));
        } catch (...) {
            return QString();
        }
    };
    const QString web_link = oku(kurulum::MAGAZA_WEB_LINKI);
    const QString store_link = oku(kurulum::MAGAZA_UYGULAMA_LINKI);
    // Mağaza uygulaması: her türlü başarısızlıkta web sayfasına geçilir.
    try {
        if (!store_link.isEmpty() && masaustu::adres_ac(store_link)) return;
    } catch (...) {
    }
    // Tarayıcı da açamazsa bu, çağırana bildirilir (tarayıcı çağrısının kendi
    // hatası olduğu gibi geçer).
    if (web_link.isEmpty() || !masaustu::adres_ac(web_link))
        throw std::runtime_error("Mağaza sayfası tarayıcıda açılamadı: " + web_link.toStdString());
}
