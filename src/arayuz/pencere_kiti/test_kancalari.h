// Testlerin mesaj kutularını, bildirimleri, ilerleme pencerelerini ve dosya
// seçicileri gözlemesi ve cevaplaması için kancalar. Bir kanca kuruluyken
// ozel_mesaj_kutusu() kutuyu yine kurar ve gösterir, sonra kancayı çağırır;
// kanca bir butona basmazsa kutu butonsuz kapanır (false). Böylece hiçbir
// test modal bir kutuda beklemez.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class OzelMesajKutusu;
class QWidget;

namespace kit {
class OtomatikUyari;
class IlerlemePenceresi;
struct DosyaSecimi;
}  // namespace kit

namespace kit::test {

// ---- ham kancalar (her kurucu bir öncekini döner; boş işlev kancayı kaldırır)

using MesajKancasi = std::function<void(OzelMesajKutusu&)>;
MesajKancasi mesaj_kancasi_kur(MesajKancasi kanca);

// Evet/Hayır/İptal sorusu: kanca kuruluysa standart kutu hiç açılmaz,
// kancanın cevabı döner (true Evet, false Hayır, boş İptal).
using UcluSoruKancasi = std::function<std::optional<bool>(const QString& baslik, const QString& mesaj)>;
UcluSoruKancasi uclu_soru_kancasi_kur(UcluSoruKancasi kanca);

using UyariKancasi = std::function<void(OtomatikUyari&)>;
UyariKancasi uyari_kancasi_kur(UyariKancasi kanca);

using IlerlemeKancasi = std::function<void(IlerlemePenceresi&)>;
IlerlemeKancasi ilerleme_kancasi_kur(IlerlemeKancasi kanca);

// Dosya seçici: kanca kuruluyken pencere açılmaz; kanca isteği ve çözülmüş
// açılış klasörünü alır, döndürdüğü yol seçilmiş sayılır (boş: vazgeçildi).
using DosyaSeciciKancasi = std::function<QString(QWidget* ust, const DosyaSecimi& secim, const QString& klasor)>;
DosyaSeciciKancasi dosya_secici_kancasi_kur(DosyaSeciciKancasi kanca);
// Dosya seçicilerin oturum belleğini (son klasörler) siler.
void dosya_secici_bellegini_sil();

// ---- hazır yakalayıcılar (RAII: ömürleri boyunca kancayı kurar, sonra eskisini geri koyar)

struct MesajKaydi {
    QString baslik;
    QString mesaj;
    QString tip;               // istenen tip ("askyesnocancel": üçlü soru)
    QString cozulen_tip;       // kutunun gerçekten gösterdiği tip
    QString justify;
    QString gosterilen_metin;  // metin kuralından geçmiş hali
    QString sembol;
    QStringList butonlar;
    std::optional<bool> yanit; // verilen cevap (boş: butonsuz kapanış / İptal)
};

class MesajYakalayici {
public:
    // Kuyrukta cevap kalmadığında: evet/hayır sorularına `varsayilan_yanit`,
    // diğer kutulara "Tamam", üçlü soruya `varsayilan_yanit`.
    explicit MesajYakalayici(bool varsayilan_yanit = true);
    ~MesajYakalayici();
    MesajYakalayici(const MesajYakalayici&) = delete;
    MesajYakalayici& operator=(const MesajYakalayici&) = delete;

    // Sıradaki soruların cevapları (true Evet, false Hayır, boş: butonsuz
    // kapat / İptal). Tek butonlu kutular kuyruktan cevap tüketmez.
    void yanitla(std::initializer_list<std::optional<bool>> yanitlar);

    const std::vector<MesajKaydi>& kayitlar() const { return kayitlar_; }
    int sayi() const { return static_cast<int>(kayitlar_.size()); }
    const MesajKaydi& son() const { return kayitlar_.back(); }
    void temizle() { kayitlar_.clear(); }

    // Her kutu açıldığında ek olarak çağrılır (cevaptan önce).
    std::function<void(OzelMesajKutusu&)> gozlemci;

private:
    bool varsayilan_;
    std::deque<std::optional<bool>> kuyruk_;
    std::vector<MesajKaydi> kayitlar_;
    MesajKancasi eski_mesaj_;
    UcluSoruKancasi eski_uclu_;
};

struct UyariKaydi {
    QString baslik;
    QString mesaj;
    int sure = 0;
    QString renk;
    QString sembol;
    QPointer<QWidget> ekran;
    QPointer<OtomatikUyari> pencere;
};

class UyariYakalayici {
public:
    UyariYakalayici();
    ~UyariYakalayici();
    UyariYakalayici(const UyariYakalayici&) = delete;
    UyariYakalayici& operator=(const UyariYakalayici&) = delete;

    const std::vector<UyariKaydi>& kayitlar() const { return kayitlar_; }
    int sayi() const { return static_cast<int>(kayitlar_.size()); }
    const UyariKaydi& son() const { return kayitlar_.back(); }
    void temizle() { kayitlar_.clear(); }

private:
    std::vector<UyariKaydi> kayitlar_;
    UyariKancasi eski_;
};

class IlerlemeYakalayici {
public:
    IlerlemeYakalayici();
    ~IlerlemeYakalayici();
    IlerlemeYakalayici(const IlerlemeYakalayici&) = delete;
    IlerlemeYakalayici& operator=(const IlerlemeYakalayici&) = delete;

    // Açılan pencereler (yok olanlar boş gösterici olur).
    const std::vector<QPointer<IlerlemePenceresi>>& pencereler() const { return pencereler_; }
    int sayi() const { return static_cast<int>(pencereler_.size()); }
    // Hâlâ açık olanların sayısı.
    int acik_sayi() const;

private:
    std::vector<QPointer<IlerlemePenceresi>> pencereler_;
    IlerlemeKancasi eski_;
};

struct DosyaSecimKaydi {
    QString anahtar;
    QString baslik;
    QString filtre;
    QString klasor;  // seçicinin açılacağı klasör
    QPointer<QWidget> ust;
};

class DosyaSeciciYakalayici {
public:
    // Her seçime `yanit` döner (boş: vazgeçildi). Kurulurken oturum belleği silinir.
    explicit DosyaSeciciYakalayici(QString yanit = {});
    ~DosyaSeciciYakalayici();
    DosyaSeciciYakalayici(const DosyaSeciciYakalayici&) = delete;
    DosyaSeciciYakalayici& operator=(const DosyaSeciciYakalayici&) = delete;

    void yanit_ayarla(QString yanit) { yanit_ = std::move(yanit); }
    const std::vector<DosyaSecimKaydi>& kayitlar() const { return kayitlar_; }
    int sayi() const { return static_cast<int>(kayitlar_.size()); }
    const DosyaSecimKaydi& son() const { return kayitlar_.back(); }

private:
    QString yanit_;
    std::vector<DosyaSecimKaydi> kayitlar_;
    DosyaSeciciKancasi eski_;
};

}  // namespace kit::test
