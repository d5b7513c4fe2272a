// Dosyanın son tam sürümü (pdf_okuma.h, son_tam_surum): dosyanın üst düzeyi
// (dizgilerin, yorumların ve akış verisinin dışı) bir kez, baştan sona
// sözcüklerine ayrılır. Karar sözcüklere dayanır, konumların tuttuğuna
// değil: startxref'i birkaç bayt kaymış, %%EOF'u eksik, önüne bayt eklenmiş
// ya da satır sonları CRLF'ye çevrilmiş tam bir dosya da tamdır (qpdf
// konumları görüntüleyicilerin düzelttiği gibi düzeltir).
#include "platform/pdf_okuma/pdf_okuma.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pdf_okuma {

namespace {

constexpr std::size_t YOK = std::string_view::npos;

bool bosluk_mu(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool rakam_mi(char c) { return c >= '0' && c <= '9'; }
bool ayirac_mi(char c) {
    switch (c) {
        case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
            return true;
        default:
            return false;
    }
}

// `b`de `i`den geriye doğru boşluklar atlanır; atlandıktan sonraki konum.
std::size_t bosluk_geri(std::string_view b, std::size_t i) {
    while (i > 0 && bosluk_mu(b[i - 1])) --i;
    return i;
}

// `son` (%%EOF'un başı) bir kaydın sonu gibi mi: önünde "startxref <sayı>".
// Öyleyse sayı `konum`a yazılır.
bool son_gibi_mi(std::string_view b, std::size_t son, std::size_t& konum) {
    std::size_t i = bosluk_geri(b, son);
    const std::size_t sayi_sonu = i;
    while (i > 0 && rakam_mi(b[i - 1])) --i;
    if (i == sayi_sonu || sayi_sonu - i > 15) return false;
    const std::size_t j = bosluk_geri(b, i);
    if (j == i) return false;
    constexpr std::string_view ANAHTAR = "startxref";
    if (j < ANAHTAR.size() || b.substr(j - ANAHTAR.size(), ANAHTAR.size()) != ANAHTAR) return false;
    konum = 0;
    for (std::size_t k = i; k < sayi_sonu; ++k) konum = konum * 10 + static_cast<std::size_t>(b[k] - '0');
    return true;
}

// `b`de `i`den başlayan rakamlar atlanır; en az bir rakam yoksa YOK.
std::size_t rakamlari_gec(std::string_view b, std::size_t i) {
    const std::size_t bas = i;
    while (i < b.size() && rakam_mi(b[i])) ++i;
    return i == bas ? YOK : i;
}

// `konum` `son`dan önce gerçek bir çapraz başvuru bölümünün başı mı: "xref"
// tablosu ya da /Type /XRef sözlüklü "<n> <g> obj" akışı.
bool tablo_mu(std::string_view b, std::size_t konum, std::size_t son) {
    if (konum >= son) return false;
    const std::string_view s = b.substr(0, son);
    std::size_t i = konum;
    while (i < s.size() && bosluk_mu(s[i])) ++i;
    if (s.substr(i, 4) == "xref") return true;
    i = rakamlari_gec(s, i);
    if (i == YOK || i >= s.size() || !bosluk_mu(s[i])) return false;
    while (i < s.size() && bosluk_mu(s[i])) ++i;
    i = rakamlari_gec(s, i);
    if (i == YOK || i >= s.size() || !bosluk_mu(s[i])) return false;
    while (i < s.size() && bosluk_mu(s[i])) ++i;
    if (s.substr(i, 3) != "obj") return false;
    i += 3;
    while (i < s.size() && bosluk_mu(s[i])) ++i;
    if (s.substr(i, 2) != "<<") return false;
    // Sözlük akışın başına ("stream") kadardır.
    const std::size_t akis = s.find("stream", i);
    const std::string_view sozluk = s.substr(i, akis == YOK ? YOK : akis - i);
    for (std::size_t k = sozluk.find("/XRef"); k != YOK; k = sozluk.find("/XRef", k + 1)) {
        const std::size_t j = bosluk_geri(sozluk, k);
        if (j >= 5 && sozluk.substr(j - 5, 5) == "/Type") return true;
    }
    return false;
}

// `b`de `i`den başlayan en çok `en_cok` rakamın değeri; rakam yoksa ya da
// daha uzunsa YOK. `son`a sayının sonu yazılır.
std::size_t sayi_oku(std::string_view b, std::size_t i, std::size_t en_cok, std::size_t& son) {
    son = rakamlari_gec(b, i);
    if (son == YOK || son - i > en_cok) return YOK;
    std::size_t v = 0;
    for (std::size_t k = i; k < son; ++k) v = v * 10 + static_cast<std::size_t>(b[k] - '0');
    return v;
}

// Dolaylı uzunlukların değerleri: dosyadaki "<n> <g> obj <tamsayı> endobj"
// tanımları. Metin olarak, dosyada (gerekirse) bir kez aranır; akış
// verisinin içindekiler de bulunur, hangisinin akışın uzunluğu olduğuna
// akışın sonundaki "endstream" karar verir.
class UzunlukTanimlari {
public:
    struct Tanim {
        std::size_t no, kusak, yer, deger;
    };
    explicit UzunlukTanimlari(std::string_view b) : b_(b) {}

    // `no` `kusak` nesnesinin tanımları, dosyadaki yerlerine göre sıralı.
    std::pair<const Tanim*, const Tanim*> tanimlar(std::size_t no, std::size_t kusak) {
        if (!kuruldu_) kur();
        const auto anahtar = [](const Tanim& t) { return std::tie(t.no, t.kusak); };
        const auto [bas, son] = std::equal_range(
            v_.begin(), v_.end(), Tanim{no, kusak, 0, 0},
            [&](const Tanim& a, const Tanim& b) { return anahtar(a) < anahtar(b); });
        return {v_.data() + (bas - v_.begin()), v_.data() + (son - v_.begin())};
    }

private:
    void kur() {
        kuruldu_ = true;
        constexpr std::string_view BITIS = "endobj";
        for (std::size_t k = b_.find("obj"); k != YOK; k = b_.find("obj", k + 3)) {
            // "<n> <g> obj": önünde boşluk, kuşak, boşluk, numara.
            std::size_t i = bosluk_geri(b_, k);
            if (i == k) continue;
            const std::size_t kusak_sonu = i;
            while (i > 0 && kusak_sonu - i <= 10 && rakam_mi(b_[i - 1])) --i;
            if (i == kusak_sonu || kusak_sonu - i > 10) continue;
            const std::size_t kusak_basi = i;
            i = bosluk_geri(b_, i);
            if (i == kusak_basi) continue;
            const std::size_t no_sonu = i;
            while (i > 0 && no_sonu - i <= 10 && rakam_mi(b_[i - 1])) --i;
            if (i == no_sonu || no_sonu - i > 10 || (i > 0 && !bosluk_mu(b_[i - 1]) && !ayirac_mi(b_[i - 1])))
                continue;
            // Ardından "<tamsayı> endobj".
            std::size_t j = k + 3;
            while (j < b_.size() && bosluk_mu(b_[j])) ++j;
            std::size_t deger_sonu = 0;
            const std::size_t deger = sayi_oku(b_, j, 15, deger_sonu);
            if (deger == YOK) continue;
            j = deger_sonu;
            while (j < b_.size() && bosluk_mu(b_[j])) ++j;
            if (b_.substr(j, BITIS.size()) != BITIS) continue;
            std::size_t son = 0;
            v_.push_back({sayi_oku(b_, i, 10, son), sayi_oku(b_, kusak_basi, 10, son), i, deger});
        }
        std::stable_sort(v_.begin(), v_.end(), [](const Tanim& a, const Tanim& b) {
            return std::tie(a.no, a.kusak) < std::tie(b.no, b.kusak);
        });
    }

    std::string_view b_;
    bool kuruldu_ = false;
    std::vector<Tanim> v_;
};

// Uzunluğu bilinmeyen bir akışın verisi gömülü bir PDF'se (bir ek) onun
// sonu, kendi üst düzeyi taranarak bulunur; içinde gömülü bir PDF daha
// olabilir. Daha derini sıradan veri gibi aranır.
constexpr int EN_DERIN_GOMULU = 8;
// Dolaylı bir uzunluk için denenen en çok tanım (aynı nesnenin artımlı
// kayıtlarda yeniden tanımlanmışları).
constexpr std::size_t EN_COK_TANIM = 16;
// Dosyanın sonuna dek kapanmayan (kendisi yarım) gömülü PDF'lerden en çok
// kaçının üst düzeyi taranır.
constexpr int EN_COK_KAPANMAYAN = 4;

// Üst düzeyin sözcük taraması. Bir sürümün sonu "startxref <sayı>"dır
// (ardından gelen %%EOF ve satır sonu da onundur); bir nesnenin başı
// "<sayı> <sayı> obj". Son sondan sonra nesne varsa kayıt, ancak son
// nesneden sonra sözlüğü kapanmış bir sonluk ("trailer <<...>>") varsa
// tamamlanmıştır (qpdf tabloyu sonluğuyla yeniden kurar, yeni sürümü okur).
// Yalnız "xref" tablosu ya da startxref'i yazılmamış bir /Type /XRef akışı
// tamamlamaz: qpdf sonluğu olmayan çapraz başvuru akışlı dosyayı yeniden
// kuramaz, öteki görüntüleyiciler de son tam sürümü gösterir.
class UstDuzey {
public:
    UstDuzey(std::string_view b, UzunlukTanimlari& tanimlar) : b_(b), tanimlar_(tanimlar) {}

    SonSurum karar() {
        // Dosyanın başı imzasıdır (önünde başka baytlar olabilir).
        const std::size_t imza = imza_yeri(b_);
        tara(imza == YOK ? 0 : imza);
        // Son sondan sonra nesne yoksa ardındaki baytlar (indirme yöneticisinin
        // ya da kopyalamanın eklediği sıfırlar, boşluklar, bir hata sayfası)
        // hiçbir sürümün değildir: okunmaz. qpdf startxref'i dosyanın son
        // 1024 baytında arar; bulamazsa dosyayı yeniden kurar ve çapraz
        // başvuru akışlı dosyayı kuramaz (görüntüleyiciler okur). Sondan sonra
        // kapanmayan bir dizgi ya da akış varsa dosya olduğu gibi kalır.
        if (!nesne_sonda_) {
            // Son sürüm hiçbir nesne bildirmeyen tek bir çapraz başvuru
            // akışıysa (/W [0 0 0]: PDFBox'ın nesne stream'li dosyaya not
            // eklerken yazdığı boş artımlı kayıt) içeriği bir önceki sürümdür;
            // görüntüleyiciler onu gösterir, qpdf ise bu akışı okuyamayıp
            // dosyayı yeniden kuramaz.
            if (bos_akisli_son_ && onceki_son_ != YOK && (acik_kalan_ == YOK || acik_kalan_ < onceki_son_))
                return kokuyle({onceki_son_, false});
            return kokuyle({son_ != YOK && (acik_kalan_ == YOK || acik_kalan_ < son_) ? son_ : b_.size(), false});
        }
        if (tamamlandi_) return kokuyle({b_.size(), false});
        // Dosya sonuna dek kapanmayan bir dizgi ya da akış, bozuk ama tam bir
        // dosyada da olur (kaçırılmamış bir parantez, "endstream"i eksik bir
        // akış): dosyanın son baytları ondan sonra gerçek bir sonsa (startxref'i
        // ondan sonraki bir çapraz başvuru bölümünü gösteriyorsa) dosya tamdır.
        // Bitmeden kesilmiş gömülü bir PDF'i taşıyan akışın ardındaki her şey
        // (gömülü dosyanın kendi sonları da) onun verisidir: dosya kesiktir.
        if (acik_kalan_ != YOK && !kesik_ && sonda_gercek_son(acik_kalan_)) return kokuyle({b_.size(), false});
        return kokuyle({son_ == YOK ? 0 : son_, true});
    }

    // Gömülü bir PDF'in (`bas`tan başlayan akış verisi) üst düzeyinden sonra
    // gelen ilk "endstream"in sonu: onu içeren akışın sonu. Gömülü dosya
    // bitmeden baytlar biterse YOK.
    std::size_t gomulu_sonu(std::size_t bas, int derinlik) {
        gomulu_bas_ = bas;
        derinlik_sayisi_ = derinlik;
        tara(bas);
        return gomulu_son_;
    }

private:
    enum class Tur { Yok, Tamsayi, Anahtar, Ad, Diger };
    struct Sozcuk {
        Tur tur = Tur::Yok;
        std::string_view metin;
    };

    // Sürümün kökü (sonluğundaki ya da çapraz başvuru akışındaki /Root):
    // `boy`dan önceki son kök. Sürümün son çapraz başvuru bölümünden sonra
    // startxref yoksa (sonluktan sonra kesilmiş) ya da varken gerçek bir
    // bölümü göstermiyorsa qpdf'e verilecek sonu: o bölüm. Gerçek bir bölümü
    // göstermeyen startxref'i %%EOF'lu, kayması düzeltilmemiş çapraz başvuru
    // akışlı sürümün sonu yazılmaz: bu dosyayı hiçbir görüntüleyici açamaz,
    // bozuk kalır (%%EOF'u yoksa startxref rakamlarının ortasında kesilmiş
    // olabilir). Doğrusallaştırılmış dosyada da yazılmaz (son bölümü
    // zincirin başı değildir).
    SonSurum kokuyle(SonSurum s) const {
        for (auto k = kokler_.rbegin(); k != kokler_.rend(); ++k)
            if (k->yer < s.boy) {
                s.kok = k->no;
                s.kok_kusagi = k->kusak;
                break;
            }
        const auto bolum = std::lower_bound(bolumler_.begin(), bolumler_.end(), s.boy);
        if (dogrusal_ || bolum == bolumler_.begin()) return s;
        const std::size_t son_bolum = *(bolum - 1);
        const std::size_t imza = imza_yeri(b_) == YOK ? 0 : imza_yeri(b_);
        bool gecerli = false;
        for (auto k = startxrefler_.rbegin(); k != startxrefler_.rend(); ++k)
            if (k->yer < s.boy) {
                if (k->yer < son_bolum) break;
                gecerli = k->deger != YOK && tablo_mu(b_, imza + k->deger, s.boy);
                std::size_t j = rakamlari_gec(b_, k->yer);
                while (j < s.boy && bosluk_mu(b_[j])) ++j;
                const bool eof_var = j < s.boy && b_.substr(j, 5) == "%%EOF";
                const bool tablolu = b_.substr(son_bolum, 4) == "xref";
                gecerli = gecerli || (eof_var && !tablolu);
                break;
            }
        if (!gecerli && son_bolum >= imza) {
            s.sonu_yazilir = true;
            s.capraz = son_bolum - imza;
        }
        return s;
    }

    void tara(std::size_t i) {
        const std::size_t n = b_.size();
        while (i < n && gomulu_son_ == YOK) {
            const char c = b_[i];
            if (bosluk_mu(c)) {
                ++i;
            } else if (c == '%') {
                i = yorum(i);
            } else if (c == '(') {
                i = dizgi(i);
            } else if (c == '<' && i + 1 < n && b_[i + 1] == '<') {
                ++derinlik_;
                sozcuk(Tur::Diger, {}, i += 2);
            } else if (c == '<') {
                const std::size_t k = b_.find('>', i + 1);
                if (k == YOK) acik_kalan_ = i;
                sozcuk(Tur::Diger, {}, i = k == YOK ? n : k + 1);
            } else if (c == '>' && i + 1 < n && b_[i + 1] == '>') {
                if (derinlik_ > 0 && --derinlik_ == 0 && sonluk_) {
                    sonluk_ = false;
                    tamamlandi_ = true;
                }
                sozcuk(Tur::Diger, {}, i += 2);
            } else if (c == '/') {
                std::size_t j = i + 1;
                while (j < n && !bosluk_mu(b_[j]) && !ayirac_mi(b_[j])) ++j;
                sozcuk(Tur::Ad, b_.substr(i, j - i), j);
                i = j;
            } else if (ayirac_mi(c)) {
                sozcuk(Tur::Diger, b_.substr(i, 1), i + 1);
                ++i;
            } else {
                std::size_t j = i;
                bool tamsayi = true;
                while (j < n && !bosluk_mu(b_[j]) && !ayirac_mi(b_[j])) tamsayi = rakam_mi(b_[j++]) && tamsayi;
                const std::string_view s = b_.substr(i, j - i);
                i = j;
                if (s == "stream") {
                    i = akis(i);
                    sozcuk(Tur::Diger, {}, i);
                } else if (s == "endstream" && gomulu_bas_ != YOK) {
                    gomulu_son_ = i;   // gömülü PDF'i içeren akışın sonu
                } else {
                    sozcuk(tamsayi ? Tur::Tamsayi : Tur::Anahtar, s, i);
                }
            }
        }
    }

    // Yorum satır sonuna dektir; sözcük sayılmaz. "startxref <sayı>"dan
    // sonraki %%EOF sonu satır sonuyla birlikte uzatır.
    std::size_t yorum(std::size_t i) {
        std::size_t j = i;
        while (j < b_.size() && b_[j] != '\n' && b_[j] != '\r') ++j;
        if (son_sozcugu_ == sozcuk_no_ && b_.substr(i, 5) == "%%EOF") {
            std::size_t k = i + 5;
            if (k < b_.size() && b_[k] == '\r') ++k;
            if (k < b_.size() && b_[k] == '\n') ++k;
            son_ = k;
        }
        return j;
    }

    // Dizgi: iç içe parantezler, ters bölüyle kaçırılan karakterler.
    std::size_t dizgi(std::size_t i) {
        std::size_t derinlik = 0;
        for (std::size_t j = i; j < b_.size(); ++j) {
            if (b_[j] == '\\') {
                ++j;
            } else if (b_[j] == '(') {
                ++derinlik;
            } else if (b_[j] == ')' && --derinlik == 0) {
                sozcuk(Tur::Diger, {}, j + 1);
                return j + 1;
            }
        }
        acik_kalan_ = i;
        return b_.size();
    }

    // "stream"den sonraki veri. Uzunluk (doğrudan ya da dosyada tanımlı
    // dolaylı bir /Length) biliniyorsa veri o kadardır ve ardında (boşluklardan
    // sonra) "endstream" gelir. Uzunluk dosyanın sonunu aşıyorsa akış,
    // dolayısıyla dosya, kesiktir: veri dosyanın sonuna dek sürer (ardından
    // gerçek bir son gelen bozuk ama tam dosya için: karar()). Uzunluk
    // bilinmiyor ya da yanlışsa veri ilk "endstream"e dektir. Verisi gömülü
    // bir PDF (bir ek) olan akışta ise ikisinde de sonu gömülü dosyanın üst
    // düzeyinden sonraki ilk "endstream"dir; gömülü dosya bitmeden baytlar
    // biterse dosya kesiktir. Gömülü dosyanın kendi endstream'i, startxref'i
    // ve %%EOF'u böylece dosyanın yapısı sayılmaz. "endstream" bulunamazsa akış
    // (baytları dosyada olan bir uzunluğu yoksa) dosyanın sonuna dek sürer:
    // kayıt akışın ortasında kalmış olabilir.
    std::size_t akis(std::size_t i) {
        const std::size_t n = b_.size();
        const std::size_t acilis = i;
        if (i < n && b_[i] == '\r') ++i;
        if (i < n && b_[i] == '\n') ++i;
        const std::size_t uzunluk = uzunluk_, dolayli_no = dolayli_no_, dolayli_kusak = dolayli_kusak_;
        uzunluk_ = dolayli_no_ = YOK;
        bool tasan = false;   // uzunluk dosyanın sonunu aşıyor
        if (uzunluk != YOK) {
            if (uzunluk > n - i) tasan = true;
            else if (const std::size_t son = bitis_sonu(i + uzunluk); son != YOK) return son;
        } else if (dolayli_no != YOK) {
            // Nesnenin en son tanımları önce (en çok EN_COK_TANIM); gömülü bir
            // PDF'in içinde yalnız onun tanımları. Aşan uzunluk yalnız akıştan
            // önce tanımlanmışsa sayılır (sonrakiler akışın verisinde olabilir).
            const auto [bas, son] = tanimlar_.tanimlar(dolayli_no, dolayli_kusak);
            std::size_t denenen = 0;
            for (const UzunlukTanimlari::Tanim* t = son; t != bas && denenen++ < EN_COK_TANIM;) {
                --t;
                if (gomulu_bas_ != YOK && t->yer < gomulu_bas_) break;
                if (t->deger > n - i) {
                    tasan = tasan || t->yer < acilis;
                } else if (const std::size_t bitis = bitis_sonu(i + t->deger); bitis != YOK) {
                    return bitis;
                }
            }
        }
        constexpr std::string_view BITIS = "endstream";
        const std::size_t bitis = b_.find(BITIS, i);
        // Gömülü PDF'in imzası verinin ilk 1024 baytında (önünde bir BOM gibi
        // baytlar olabilir; dosyanın kendi imzası gibi), ilk "endstream"den önce.
        const std::size_t imza = imza_yeri(b_.substr(i, bitis == YOK ? YOK : bitis - i));
        if (imza != YOK && derinlik_sayisi_ < EN_DERIN_GOMULU && kapanmayan_ < EN_COK_KAPANMAYAN) {
            const std::size_t gomulu_bas = i + imza;
            UstDuzey gomulu(b_, tanimlar_);
            const std::size_t son = gomulu.gomulu_sonu(gomulu_bas, derinlik_sayisi_ + 1);
            if (son != YOK) return son;
            // Gömülü dosya kapanmadan baytlar bitti. Dosyanın son %%EOF'u
            // gerçek bir sonsa (startxref'i akıştan sonraki bir çapraz başvuru
            // bölümünü gösteriyor, gömülü dosyanın kendi sonu değil) gömülü
            // dosya kendisi yarım bir ektir, tam dosyayı kesik yapmaz: akış
            // ilk "endstream"de biter. Değilse dosya kesiktir; gömülü dosyanın
            // kendi sonları sürüm sayılmaz.
            // (Yalnız dosyanın kendi üst düzeyinde; böyle her ek dosyanın
            // sonuna dek tarandığından en çok EN_COK_KAPANMAYAN kez, sonrakiler
            // sıradan veri gibi ilk "endstream"de biter.)
            if (gomulu_bas_ == YOK && bitis != YOK && sonda_gercek_son(bitis) && !gomulunun_sonu_mu(gomulu_bas)) {
                ++kapanmayan_;
                return bitis + BITIS.size();
            }
            kesik_ = true;
            acik_kalan_ = acilis;
            return n;
        }
        if (tasan) {
            acik_kalan_ = acilis;
            return n;
        }
        if (bitis != YOK) return bitis + BITIS.size();
        // "endstream"i hiç olmayan (bozuk yazılmış) akış: verisi uzunluğu kadardır.
        if (uzunluk != YOK) return i + uzunluk;
        acik_kalan_ = acilis;
        return n;
    }

    // `k`dan sonra (boşluklar atlanarak) "endstream" varsa onun sonu; yoksa YOK.
    std::size_t bitis_sonu(std::size_t k) const {
        constexpr std::string_view BITIS = "endstream";
        while (k < b_.size() && bosluk_mu(b_[k])) ++k;
        return b_.substr(k, BITIS.size()) == BITIS ? k + BITIS.size() : YOK;
    }

    // Üst düzeyde bir sözcük (`sonra`: ardındaki ilk bayt).
    void sozcuk(Tur tur, std::string_view s, std::size_t sonra) {
        ++sozcuk_no_;
        const Sozcuk& o1 = onceki_[0];
        const Sozcuk& o2 = onceki_[1];
        const Sozcuk& o3 = onceki_[2];
        if (gomulu_bas_ == YOK) capraz_bolumu(tur, s);
        if (tur == Tur::Tamsayi && o1.tur == Tur::Anahtar && o1.metin == "startxref") {
            // Bir sürümün sonu; bir nesnenin numarası çıkarsa (ardından "<sayı> obj") değil.
            onceki_son_ = son_;
            son_ = sonra;
            son_sozcugu_ = sozcuk_no_;
            nesne_sonda_ = false;
            bos_akisli_son_ = surum_nesnesi_ == 1 && sifir_genislik_;
            surum_nesnesi_ = 0;
            sifir_genislik_ = false;
        } else if (tur == Tur::Anahtar && s == "obj" && o1.tur == Tur::Tamsayi && o2.tur == Tur::Tamsayi) {
            if (son_sozcugu_ == sozcuk_no_ - 2) {
                son_ = onceki_son_;
                son_sozcugu_ = YOK;
                if (gomulu_bas_ == YOK && !startxrefler_.empty()) startxrefler_.pop_back();
            }
            nesne_basi_ = sozcuk_basi(o2.metin);
            nesne_sonda_ = true;
            ++surum_nesnesi_;
            sifir_genislik_ = false;
            tamamlandi_ = sonluk_ = false;
            uzunluk_ = dolayli_no_ = YOK;
            derinlik_ = 0;
        } else if (tur == Tur::Anahtar && s == "trailer") {
            sonluk_ = true;
            derinlik_ = 0;
        } else if (tur == Tur::Tamsayi && o1.tur == Tur::Ad && o1.metin == "/Length") {
            uzunluk_ = s.size() <= 15 ? sayi(s) : YOK;
            dolayli_no_ = YOK;
        } else if (tur == Tur::Anahtar && s == "R" && o1.tur == Tur::Tamsayi && o2.tur == Tur::Tamsayi &&
                   o3.tur == Tur::Ad && o3.metin == "/Length") {
            // Dolaylı uzunluk: değeri nesnesinin dosyadaki tanımından.
            uzunluk_ = YOK;
            dolayli_no_ = o2.metin.size() <= 10 ? sayi(o2.metin) : YOK;
            dolayli_kusak_ = o1.metin.size() <= 10 ? sayi(o1.metin) : YOK;
        } else if (tur == Tur::Anahtar && s == "R" && o1.tur == Tur::Tamsayi && o2.tur == Tur::Tamsayi &&
                   o3.tur == Tur::Ad && o3.metin == "/Root" && derinlik_ == 1 && gomulu_bas_ == YOK &&
                   o2.metin.size() <= 9 && o1.metin.size() <= 9) {
            // Sonluğun (ya da çapraz başvuru akışının) kökü.
            const int no = static_cast<int>(sayi(o2.metin)), kusak = static_cast<int>(sayi(o1.metin));
            if (kokler_.empty() || kokler_.back().no != no || kokler_.back().kusak != kusak)
                kokler_.push_back({sozcuk_basi(o2.metin), no, kusak});
        }
        genislik(tur, s);
        onceki_[2] = onceki_[1];
        onceki_[1] = onceki_[0];
        onceki_[0] = {tur, s};
    }

    // Dosyanın üst düzeyinde çapraz başvuru bölümlerinin ("xref" tablosu,
    // /Type /XRef akışlı nesne) yerleri, startxref'ler ve doğrusallaştırma.
    void capraz_bolumu(Tur tur, std::string_view s) {
        const Sozcuk& o1 = onceki_[0];
        if (tur == Tur::Anahtar && s == "xref") {
            bolumler_.push_back(sozcuk_basi(s));
        } else if (tur == Tur::Ad && s == "/XRef" && o1.tur == Tur::Ad && o1.metin == "/Type" && derinlik_ == 1 &&
                   nesne_basi_ != YOK && (bolumler_.empty() || bolumler_.back() < nesne_basi_)) {
            bolumler_.push_back(nesne_basi_);
        } else if (tur == Tur::Ad && s == "/Linearized") {
            dogrusal_ = true;
        } else if (tur == Tur::Tamsayi && o1.tur == Tur::Anahtar && o1.metin == "startxref") {
            startxrefler_.push_back({sozcuk_basi(s), s.size() <= 15 ? sayi(s) : YOK});
        }
    }

    // Sürümün nesnesinde "/W [0 0 0]" (bütün genişlikleri sıfır, en az üç).
    void genislik(Tur tur, std::string_view s) {
        if (tur == Tur::Ad && s == "/W") {
            w_durumu_ = 1;
        } else if (w_durumu_ == 1 && s == "[") {
            w_durumu_ = 2;
            w_sayisi_ = 0;
        } else if (w_durumu_ == 2 && tur == Tur::Tamsayi && s.find_first_not_of('0') == std::string_view::npos) {
            ++w_sayisi_;
        } else {
            if (w_durumu_ == 2 && s == "]" && w_sayisi_ >= 3) sifir_genislik_ = true;
            w_durumu_ = 0;
        }
    }

    static std::size_t sayi(std::string_view s) {
        std::size_t v = 0;
        for (char c : s) v = v * 10 + static_cast<std::size_t>(c - '0');
        return v;
    }

    // Dosyanın son %%EOF'u `bas`tan sonra, startxref'i `bas`tan sonraki
    // gerçek bir çapraz başvuru bölümünü gösteren bir son mu.
    bool sonda_gercek_son(std::size_t bas) const {
        const std::size_t aday = b_.rfind("%%EOF");
        std::size_t konum = 0;
        return aday != YOK && aday > bas && son_gibi_mi(b_, aday, konum) && konum > bas && tablo_mu(b_, konum, aday);
    }

    // Dosyanın son %%EOF'u `bas`ta başlayan gömülü bir PDF'in kendi sonu
    // olabilir mi: startxref'i gömülü dosyanın başına göre gerçek bir çapraz
    // başvuru bölümünü gösteriyor.
    bool gomulunun_sonu_mu(std::size_t bas) const {
        const std::size_t aday = b_.rfind("%%EOF");
        std::size_t konum = 0;
        return aday != YOK && aday > bas && son_gibi_mi(b_, aday, konum) && tablo_mu(b_, bas + konum, aday);
    }

    // Sözcüğün (b_'nin bir parçası) dosyadaki yeri.
    std::size_t sozcuk_basi(std::string_view s) const { return static_cast<std::size_t>(s.data() - b_.data()); }

    struct Kok {
        std::size_t yer;
        int no, kusak;
    };

    std::string_view b_;
    UzunlukTanimlari& tanimlar_;
    std::vector<Kok> kokler_;        // sonlukların kökleri (art arda aynı olanlar bir kez)
    struct Startxref {
        std::size_t yer, deger;
    };
    std::vector<std::size_t> bolumler_;     // çapraz başvuru bölümlerinin başları (artan)
    std::vector<Startxref> startxrefler_;   // startxref'lerin sayıları ve yerleri
    std::size_t nesne_basi_ = YOK;          // son nesne başının yeri
    bool dogrusal_ = false;                 // /Linearized görüldü
    std::size_t dolayli_no_ = YOK, dolayli_kusak_ = YOK;   // son nesnenin dolaylı /Length'i
    bool kesik_ = false;             // gömülü bir PDF'i taşıyan bir akış dosyanın sonuna dek sürüyor
    std::size_t gomulu_bas_ = YOK;   // gömülü bir PDF taranıyorsa verisinin başı
    std::size_t gomulu_son_ = YOK;   // onu içeren akışın sonu (bulunduysa)
    int derinlik_sayisi_ = 0;        // gömülü PDF'lerin iç içeliği
    int kapanmayan_ = 0;             // kapanmadığı halde tam dosyada yarım sayılmayan gömülü PDF'ler
    std::array<Sozcuk, 3> onceki_{};
    std::size_t sozcuk_no_ = 0;
    std::size_t son_ = YOK, onceki_son_ = YOK, son_sozcugu_ = YOK;
    bool nesne_sonda_ = false;   // son sondan sonra bir nesne başı var
    bool tamamlandi_ = false;    // son nesne başından sonra kaydı tamamlayan bir şey var
    bool sonluk_ = false;        // "trailer"dan sonra, sözlüğü kapanmadı
    std::size_t derinlik_ = 0;   // sözlük derinliği (son nesne ya da sonluk başından)
    std::size_t uzunluk_ = YOK;  // son nesnenin doğrudan /Length'i
    std::size_t acik_kalan_ = YOK;   // dosyanın sonuna dek kapanmayan dizgi ya da akışın başı
    std::size_t surum_nesnesi_ = 0;  // son sondan beri nesne başları
    bool sifir_genislik_ = false;    // son nesnede /W [0 0 0]
    bool bos_akisli_son_ = false;    // son sürüm: tek nesnesi /W [0 0 0]'lı akış
    int w_durumu_ = 0;               // /W dizisinin taraması: 1 ad görüldü, 2 dizinin içinde
    std::size_t w_sayisi_ = 0;
};

}  // namespace

SonSurum son_tam_surum(std::string_view baytlar) {
    UzunlukTanimlari tanimlar(baytlar);
    return UstDuzey(baytlar, tanimlar).karar();
}

}  // namespace pdf_okuma
