// Dosyanın son tam sürümü (pdf_okuma.h, son_tam_surum): dosyanın üst düzeyi
// (dizgilerin, yorumların ve akış verisinin dışı) bir kez, baştan sona
// sözcüklerine ayrılır. Karar sözcüklere dayanır, konumların tuttuğuna
// değil: startxref'i birkaç bayt kaymış, %%EOF'u eksik, önüne bayt eklenmiş
// ya da satır sonları CRLF'ye çevrilmiş tam bir dosya da tamdır (qpdf
// konumları görüntüleyicilerin düzelttiği gibi düzeltir).
#include "platform/pdf_okuma/pdf_okuma.h"

#include <array>
#include <string>
#include <string_view>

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
    explicit UstDuzey(std::string_view b) : b_(b) {}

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
                return {onceki_son_, false};
            return {son_ != YOK && (acik_kalan_ == YOK || acik_kalan_ < son_) ? son_ : b_.size(), false};
        }
        if (tamamlandi_) return {b_.size(), false};
        // Dosya sonuna dek kapanmayan bir dizgi ya da akış, bozuk ama tam bir
        // dosyada da olur (kaçırılmamış bir parantez, "endstream"i eksik bir
        // akış): dosyanın son baytları ondan sonra gerçek bir sonsa (startxref'i
        // ondan sonraki bir çapraz başvuru bölümünü gösteriyorsa) dosya tamdır.
        if (acik_kalan_ != YOK && sonda_gercek_son(acik_kalan_)) return {b_.size(), false};
        return {son_ == YOK ? 0 : son_, true};
    }

private:
    enum class Tur { Yok, Tamsayi, Anahtar, Ad, Diger };
    struct Sozcuk {
        Tur tur = Tur::Yok;
        std::string_view metin;
    };

    void tara(std::size_t i) {
        const std::size_t n = b_.size();
        while (i < n) {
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

    // "stream"den sonraki veri: sözlükteki doğrudan /Length'in ardında
    // "endstream" varsa o, yoksa ilk "endstream"e dek. Bulunamazsa akış
    // (baytları dosyada olan doğrudan bir /Length'i yoksa) dosyanın sonuna
    // dek sürer: kayıt akışın ortasında kalmış olabilir.
    std::size_t akis(std::size_t i) {
        const std::size_t n = b_.size();
        const std::size_t acilis = i;
        if (i < n && b_[i] == '\r') ++i;
        if (i < n && b_[i] == '\n') ++i;
        constexpr std::string_view BITIS = "endstream";
        const bool uzunluk_var = uzunluk_ != YOK && uzunluk_ <= n - i;
        const std::size_t veri_sonu = uzunluk_var ? i + uzunluk_ : YOK;
        uzunluk_ = YOK;
        if (uzunluk_var) {
            std::size_t k = veri_sonu;
            while (k < n && bosluk_mu(b_[k])) ++k;
            if (b_.substr(k, BITIS.size()) == BITIS) return k + BITIS.size();
        }
        const std::size_t bitis = b_.find(BITIS, i);
        if (bitis != YOK) return bitis + BITIS.size();
        // "endstream"i hiç olmayan (bozuk yazılmış) akış: verisi uzunluğu kadardır.
        if (uzunluk_var) return veri_sonu;
        acik_kalan_ = acilis;
        return n;
    }

    // Üst düzeyde bir sözcük (`sonra`: ardındaki ilk bayt).
    void sozcuk(Tur tur, std::string_view s, std::size_t sonra) {
        ++sozcuk_no_;
        const Sozcuk& o1 = onceki_[0];
        const Sozcuk& o2 = onceki_[1];
        const Sozcuk& o3 = onceki_[2];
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
            }
            nesne_sonda_ = true;
            ++surum_nesnesi_;
            sifir_genislik_ = false;
            tamamlandi_ = sonluk_ = false;
            uzunluk_ = YOK;
            derinlik_ = 0;
        } else if (tur == Tur::Anahtar && s == "trailer") {
            sonluk_ = true;
            derinlik_ = 0;
        } else if (tur == Tur::Tamsayi && o1.tur == Tur::Ad && o1.metin == "/Length") {
            uzunluk_ = s.size() <= 15 ? sayi(s) : YOK;
        } else if (tur == Tur::Anahtar && s == "R" && o1.tur == Tur::Tamsayi && o2.tur == Tur::Tamsayi &&
                   o3.tur == Tur::Ad && o3.metin == "/Length") {
            uzunluk_ = YOK;   // dolaylı uzunluk: "endstream" aranır
        }
        genislik(tur, s);
        onceki_[2] = onceki_[1];
        onceki_[1] = onceki_[0];
        onceki_[0] = {tur, s};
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

    std::string_view b_;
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

SonSurum son_tam_surum(std::string_view baytlar) { return UstDuzey(baytlar).karar(); }

}  // namespace pdf_okuma
