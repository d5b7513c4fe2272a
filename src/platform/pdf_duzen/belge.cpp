// Belge: akış öğelerinin çerçevelere dökülmesi, sayfa şablonları, bellekte
// çizim, geçici dosya + yeniden adlandırma ile yazma; tek sayfalık tuval.
#include "platform/pdf_duzen/ic.h"

#include <QBuffer>
#include <QPaintEngine>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pdf {

namespace {

// PDF cihazı: yarıda kalan çizimin ressamını cihazın kaydından düşürebilir.
class PdfCihazi : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;
    // QPainter::end motoru kapalı bir ressamı cihazdan düşürmez (cihazın
    // ressam sayacı yalnız motor bitirilirken azalır); cihaz yıkılırken hâlâ
    // boyandığını sanıp uyarı yazmasın diye sayaç burada sıfırlanır.
    void ressami_birak() { painters = 0; }
};

// Çizim bir hatayla (ör. bellek yetmezliği) yarıda kalırsa QPainter'ın
// yıkıcısı belgeyi bitirmeye kalkışır (QPdfEngine::end: sayfaları sıkıştırıp
// yazmak, yeniden bellek ister). Qt istisnasız derlendiğinden yıkıcı o
// hatayı yakalamaz ve yıkıcıdan çıkan hata programı durdurur
// (std::terminate). Bekçi QPainter'dan sonra kurulur, ondan önce yıkılır:
// hata yolunda motoru kapalı sayar, ressamı bitirir ve cihazdan düşürür;
// böylece yarım belge bitirilmeye çalışılmaz, cihaz ressamından sonra
// yıkılır ve hata çağırana olduğu gibi ulaşır.
class CizimBekcisi {
public:
    // Records how many exceptions are already in flight, so the destructor can tell a normal scope
    // exit from unwinding caused by an exception thrown after the guard was built.
    CizimBekcisi(QPainter& p, PdfCihazi& cihaz) : p_(p), cihaz_(cihaz), onceki_(std::uncaught_exceptions()) {}
    ~CizimBekcisi() {
        // On a normal exit the caller has already called end() and the guard does nothing.
        if (std::uncaught_exceptions() <= onceki_) return;
        // Marking the engine inactive first makes QPainter::end skip the engine's own end step,
        // which is the one that would try to finish the half-built document.
        if (QPaintEngine* motor = p_.paintEngine()) {
            motor->setActive(false);
            p_.end();
        }
        // Runs even when the painter never got an engine, so the device never believes it is still
        // being painted when it is destroyed right after.
        cihaz_.ressami_birak();
    }
    CizimBekcisi(const CizimBekcisi&) = delete;
    CizimBekcisi& operator=(const CizimBekcisi&) = delete;

private:
    // Both references must outlive the guard; callers declare the device and painter before it, so
    // it is destroyed first.
    QPainter& p_;
    PdfCihazi& cihaz_;
    int onceki_;
};


// Tolerance for height comparisons, so rounding in wrapped heights does not push an element that
// exactly fits into the next frame.
constexpr double EPS = 1e-6;

// QPageSize always gets the short side first and the orientation comes from the longer side, e.g.
// 842 x 595 gives a 595 x 842 size in Landscape; equal sides give Portrait.
QPageLayout sayfa_duzeni(Boyut b) {
    const double kisa = std::min(b.genislik, b.yukseklik), uzun = std::max(b.genislik, b.yukseklik);
    return QPageLayout(QPageSize(QSizeF(kisa, uzun), QPageSize::Point), b.genislik > b.yukseklik ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

struct IcAlan {
    double x, y, g, h;   // sol-üst köşe, sayfa koordinatı (y aşağı)
};

// Frame y and height are measured upward from the page bottom; the result is measured downward.
// Example: page height 842, frame y=50, height 700, top padding 10 gives top 842 - 750 + 10 = 102.
IcAlan ic_alan(const Cerceve& c, const Boyut& sayfa) {
    return {c.x + c.sol_dolgu, sayfa.yukseklik - (c.y + c.yukseklik) + c.ust_dolgu, c.genislik - c.sol_dolgu - c.sag_dolgu,
            c.yukseklik - c.ust_dolgu - c.alt_dolgu};
}

// Returns the left x of a box of width g inside the area. Example: area x=100, width 400, box 100
// gives 100 for left, 400 for right, 250 for centre; a box wider than the area starts left of
// alan_x.
double yatay_konum(Hizalama h, double alan_x, double alan_g, double g) {
    switch (h) {
    case Hizalama::SOL: return alan_x;
    case Hizalama::SAG: return alan_x + alan_g - g;
    // Centre and any value outside the listed cases fall through to the centring return below.
    case Hizalama::ORTA: break;
    }
    return alan_x + (alan_g - g) / 2;
}

// One placed element: x, y are its top-left corner; g, h are the width and remaining height it was
// wrapped against, kept so drawing can wrap it again with the same values.
struct Yerlesim {
    AkisPtr akis;
    double x, y, g, h;   // çizim yeri ve sarıldığı alan
};

struct SayfaKaydi {
    int sablon = 0;
    std::vector<Yerlesim> ogeler;
};

// Holds a reference to the templates, which must outlive it. The current page is always
// sayfalar_.back(); frame index, inner area, cursor y_ and the empty-frame flag describe the spot
// where the next element goes.
class Duzenleyici {
public:
    explicit Duzenleyici(const std::vector<SayfaSablonu>& s) : sablonlar_(s) {}

    // Works through a queue so split remainders and group children can be pushed back to its
    // front. A first page is opened before the loop, so back() is always valid.
    std::vector<SayfaKaydi> duzenle(const std::vector<AkisPtr>& akislar) {
        std::deque<AkisPtr> kuyruk(akislar.begin(), akislar.end());
        sayfa_yeni();
        while (!kuyruk.empty()) {
            AkisPtr a = kuyruk.front();
            kuyruk.pop_front();
            // Null entries are skipped.
            if (!a) continue;
            // A page break on an empty page opens no blank page; it only applies a pending
            // template change to that page.
            if (dynamic_cast<SayfaSonu*>(a.get())) {
                if (!sayfa_bos()) sayfa_yeni();
                else if (bekleyen_ >= 0) sablon_uygula(bekleyen_);
                continue;
            }
            // A template change takes effect on the current page if it is still empty; otherwise
            // it waits for the next page that sayfa_yeni opens.
            if (auto* s = dynamic_cast<SonrakiSablon*>(a.get())) {
                const int no = sablon_bul(s->kimlik());
                if (sayfa_bos()) sablon_uygula(no);
                else bekleyen_ = no;
                continue;
            }
            // A frame break in an empty frame is ignored, so repeated breaks do not skip frames.
            if (dynamic_cast<CerceveSonu*>(a.get())) {
                if (!cerceve_bos_) sonraki_cerceve();
                continue;
            }
            // The group moves to the next frame only when it does not fit the remaining space, the
            // frame already has content, and it would fit an empty frame of this height; otherwise
            // it stays.
            if (auto* g = dynamic_cast<BirArada*>(a.get())) {
                const double toplam = grup_yuksekligi(g->icerik());
                if (toplam > kalan() + EPS && !cerceve_bos_ && toplam <= alan_.h + EPS) sonraki_cerceve();
                const auto& ic = g->icerik();
                // The group itself is never placed: its children are queued in their own order
                // (pushed in reverse onto the front) and may still be split individually.
                for (auto it = ic.rbegin(); it != ic.rend(); ++it) kuyruk.push_front(*it);
                continue;
            }
            yerlestir(a, kuyruk);
        }
        // Sondaki boş sayfalar atılır.
        while (!sayfalar_.empty() && sayfalar_.back().ogeler.empty() && sayfalar_.size() > 1) sayfalar_.pop_back();
        // Moving out leaves sayfalar_ empty; at least one page is returned because the trim above
        // keeps the first.
        return std::move(sayfalar_);
    }

private:
    bool sayfa_bos() const { return sayfalar_.back().ogeler.empty(); }

    // Linear search; with duplicate ids the first match wins, and an unknown id throws.
    int sablon_bul(const std::string& kimlik) const {
        for (std::size_t i = 0; i < sablonlar_.size(); ++i)
            if (sablonlar_[i].kimlik == kimlik) return int(i);
        throw PdfDuzenHatasi("Bilinmeyen sayfa şablonu: " + kimlik);
    }

    // Re-targets the current, still empty page and restarts at its first frame.
    void sablon_uygula(int no) {
        sayfalar_.back().sablon = no;
        bekleyen_ = -1;
        cerceve_ = 0;
        cerceve_baslat();
    }

    void sayfa_yeni() {
        SayfaKaydi s;
        // Template choice: the pending one, else the previous page's, else index 0.
        s.sablon = bekleyen_ >= 0 ? bekleyen_ : (sayfalar_.empty() ? 0 : sayfalar_.back().sablon);
        bekleyen_ = -1;
        sayfalar_.push_back(std::move(s));
        cerceve_ = 0;
        cerceve_baslat();
    }

    void cerceve_baslat() {
        const SayfaSablonu& s = sablonlar_[sayfalar_.back().sablon];
        // at() throws when the frame index is out of range; sablon_ekle rejects templates without
        // frames and the default template has one, so index 0 exists.
        alan_ = ic_alan(s.cerceveler.at(cerceve_), s.sayfa);
        y_ = alan_.y;
        cerceve_bos_ = true;
    }

    // After the last frame of the template, a new page is opened.
    void sonraki_cerceve() {
        const SayfaSablonu& s = sablonlar_[sayfalar_.back().sablon];
        if (cerceve_ + 1 < int(s.cerceveler.size())) {
            ++cerceve_;
            cerceve_baslat();
        } else {
            sayfa_yeni();
        }
    }

    // Space left below the cursor; it can go negative after an oversized element is placed.
    double kalan() const { return alan_.y + alan_.h - y_; }

    // Measures as BirArada::sar does, but also counts the last child's after-space; each child is
    // wrapped against the full frame height.
    double grup_yuksekligi(const std::vector<AkisPtr>& ic) {
        double t = 0;
        for (std::size_t i = 0; i < ic.size(); ++i) {
            if (i > 0) t += ic[i]->bosluk_once();
            t += ic[i]->sar(alan_.g, alan_.h).yukseklik;
            t += ic[i]->bosluk_sonra();
        }
        return t;
    }

    // Tries in order: the whole element, the first piece of a split, overflowing an empty frame,
    // and finally moving to the next frame and retrying.
    void yerlestir(const AkisPtr& a, std::deque<AkisPtr>& kuyruk) {
        // Before-space is dropped at the top of a frame.
        const double once = cerceve_bos_ ? 0 : a->bosluk_once();
        const double alan_h = kalan() - once;
        const Boyut b = a->sar(alan_.g, alan_h);
        if (b.yukseklik <= alan_h + EPS) {
            koy(a, b, once);
            return;
        }
        auto parcalar = a->bol(alan_.g, alan_h);
        if (!parcalar.empty()) {
            const Boyut ilk = parcalar.front()->sar(alan_.g, alan_h);
            if (ilk.yukseklik <= alan_h + EPS) {
                koy(parcalar.front(), ilk, once);
                // Only the first piece is placed; the rest go back to the queue front, last piece
                // first, so they come out in order.
                for (std::size_t i = parcalar.size(); i-- > 1;) kuyruk.push_front(parcalar[i]);
                return;
            }
        }
        // Without this, an element taller than any frame would bounce between frames forever.
        if (cerceve_bos_) {
            // Boş bir çerçeveye de sığmıyor: taşarak yerleşir, akış sürer.
            koy(a, b, 0);
            sonraki_cerceve();
            return;
        }
        sonraki_cerceve();
        kuyruk.push_front(a);
    }

    // Example: y_=100, once=6, height 40, after-space 4 places the element at 106 and leaves y_ at
    // 150.
    void koy(const AkisPtr& a, const Boyut& b, double once) {
        y_ += once;
        const double x = yatay_konum(a->yatay_hiza, alan_.x, alan_.g, b.genislik);
        // The stored height is what remains from the element's top, matching the height it will be
        // wrapped against when drawn.
        sayfalar_.back().ogeler.push_back({a, x, y_, alan_.g, kalan()});
        y_ += b.yukseklik + a->bosluk_sonra();
        cerceve_bos_ = false;
    }

    const std::vector<SayfaSablonu>& sablonlar_;
    std::vector<SayfaKaydi> sayfalar_;
    int bekleyen_ = -1;
    int cerceve_ = 0;
    IcAlan alan_{};
    double y_ = 0;
    bool cerceve_bos_ = true;
};

std::mutex& kanca_kilidi() {
    static std::mutex m;
    return m;
}
YazmaKancasi& kanca() {
    static YazmaKancasi k;
    return k;
}

// The hook is copied under the lock and called outside it, so a hook can replace itself through
// yazma_kancasi_kur without deadlocking; 0 means go on, any other value is used as an errno code.
int kanca_sor(YazmaAdimi adim, const std::string& yol) {
    YazmaKancasi k;
    {
        std::lock_guard<std::mutex> kl(kanca_kilidi());
        k = kanca();
    }
    return k ? k(adim, yol) : 0;
}

[[noreturn]] void yazma_hatasi(const std::string& yol, int e) {
    throw PdfYazmaHatasi(yol, yazma_hatasi_turu(e), e);
}

}  // namespace

// Groups errno codes into the kinds of failure the user messages describe; unlisted codes give
// DIGER.
YazmaHatasiTuru yazma_hatasi_turu(int e) {
    switch (e) {
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return YazmaHatasiTuru::DOSYA_KULLANIMDA;
    case EACCES:
    case EPERM:
    case EROFS: return YazmaHatasiTuru::ERISIM_REDDI;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return YazmaHatasiTuru::DISK_DOLU;
    default: return YazmaHatasiTuru::DIGER;
    }
}

std::string yazma_hatasi_metni(YazmaHatasiTuru tur, const std::string& yol, int sistem_kodu) {
    namespace fs = std::filesystem;
    const fs::path p(yol);
    const std::string ad = p.filename().string();
    // A bare file name has an empty parent, so the message names "." as its folder.
    const std::string klasor = p.parent_path().empty() ? std::string(".") : p.parent_path().string();
    switch (tur) {
    case YazmaHatasiTuru::DOSYA_KULLANIMDA:
        return "'" + ad + "' isimli dosya şu anda başka bir programda açık olduğu için üzerine yazılamıyor.\n\n"
               "Lütfen açık olan dosyayı kapatıp tekrar deneyin.";
    case YazmaHatasiTuru::ERISIM_REDDI:
        return "'" + ad + "' isimli dosya kaydedilemedi: '" + klasor +
               "' klasörüne ya da dosyanın kendisine yazma izni yok.\n\n"
               "Lütfen klasörün ve dosyanın yazma iznini denetleyip tekrar deneyin.";
    case YazmaHatasiTuru::DISK_DOLU:
        return "'" + ad + "' isimli dosya kaydedilemedi: diskte yeterli boş yer yok.\n\n"
               "Lütfen diskte yer açıp tekrar deneyin.";
    case YazmaHatasiTuru::DIGER: break;
    }
    // Only DIGER reaches here; ENOENT, ENOTDIR and EIO get a plain reason and every other code is
    // shown with its number and strerror text.
    std::string neden;
    if (sistem_kodu == ENOENT || sistem_kodu == ENOTDIR) neden = "klasör bulunamadı";
    else if (sistem_kodu == EIO) neden = "diske yazılırken bir giriş/çıkış hatası oluştu";
    else neden = "sistem hatası " + std::to_string(sistem_kodu) + " (" + std::strerror(sistem_kodu) + ")";
    return "'" + ad + "' isimli dosya kaydedilemedi: " + neden + ".\n\n" + "Lütfen '" + klasor +
           "' klasörünün var olduğunu ve erişilebilir olduğunu denetleyip tekrar deneyin.";
}

// Returns true when a non-blocking exclusive flock is refused, or when a write-lock query over the
// whole file reports a conflicting record lock.
bool baska_program_kilitlemis(int fd) {
    // flock kilitleri açık dosya tanımına bağlıdır: başkasının (başka bir
    // programın ya da aynı programda başka bir açılışın) kilidi varken
    // bekletmesiz özel kilit alınamaz.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A flock failure with another errno is not taken as a lock; the record-lock check still
        // runs.
        if (errno == EWOULDBLOCK) return true;
    } else {
        ::flock(fd, LOCK_UN);
    }
    // fcntl kayıt kilitleri (Wine, LibreOffice ...).
    struct flock k {};
    k.l_type = F_WRLCK;
    k.l_whence = SEEK_SET;
    // l_start and l_len are zero, so the query covers the whole file; if fcntl itself fails the
    // file counts as unlocked.
    if (::fcntl(fd, F_OFD_GETLK, &k) == 0 && k.l_type != F_UNLCK) return true;
    return false;
}

// Swaps the hook under the lock and returns the previous one so callers can put it back.
YazmaKancasi yazma_kancasi_kur(YazmaKancasi yeni) {
    std::lock_guard<std::mutex> kl(kanca_kilidi());
    YazmaKancasi eski = std::move(kanca());
    kanca() = std::move(yeni);
    return eski;
}

// --- Belge ---

Belge::Belge(std::string dosya_yolu, Boyut sayfa, KenarBosluklari kenar)
    : yol_(std::move(dosya_yolu)), sayfa_(sayfa), kenar_(kenar) {}

void Belge::sablon_ekle(SayfaSablonu sablon) {
    if (sablon.cerceveler.empty()) throw PdfDuzenHatasi("Sayfa şablonunda çerçeve yok: " + sablon.kimlik);
    sablonlar_.push_back(std::move(sablon));
}

// Lays out the elements, then draws every page into an in-memory buffer; sayfa_sayisi_ reflects
// the layout even when drawing later fails.
QByteArray Belge::pdf_uret(const std::vector<AkisPtr>& akislar) {
    std::vector<SayfaSablonu> sablonlar = sablonlar_;
    if (sablonlar.empty()) {
        // Default template: one frame inside the margins, with y counted from the page bottom.
        // Example: 595 x 842 page with 50 on every side gives frame 50, 50, 495, 742.
        sablonlar.push_back({"normal", sayfa_,
                             {{"normal", kenar_.sol, kenar_.alt, sayfa_.genislik - kenar_.sol - kenar_.sag,
                               sayfa_.yukseklik - kenar_.ust - kenar_.alt}}});
    }
    Duzenleyici d(sablonlar);
    const std::vector<SayfaKaydi> sayfalar = d.duzenle(akislar);
    sayfa_sayisi_ = int(sayfalar.size());

    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        // Declaration order matters: the guard is built after the painter and the device before
        // both, so destruction runs guard, painter, device.
        PdfCihazi yazici(&tampon);
        yazici.setResolution(72);
        yazici.setCreator(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
        if (!baslik_.empty()) yazici.setTitle(QString::fromStdString(baslik_));
        // duzenle always returns at least one page, so front() is valid; later pages set their
        // layout before newPage.
        yazici.setPageLayout(sayfa_duzeni(sablonlar[sayfalar.front().sablon].sayfa));
        QPainter p;
        const CizimBekcisi bekci(p, yazici);
        if (!p.begin(&yazici)) throw PdfDuzenHatasi("PDF çizimi başlatılamadı");
        p.setRenderHint(QPainter::Antialiasing, true);
        Cizici c(p);
        for (std::size_t i = 0; i < sayfalar.size(); ++i) {
            if (i > 0) {
                yazici.setPageLayout(sayfa_duzeni(sablonlar[sayfalar[i].sablon].sayfa));
                yazici.newPage();
            }
            for (const auto& o : sayfalar[i].ogeler) {
                // Layout may have wrapped an element at other sizes while measuring, so it is
                // wrapped again with its stored size before drawing.
                o.akis->sar(o.g, o.h);
                o.akis->ciz(c, o.x, o.y);
            }
        }
        // Ending the painter before the device leaves scope finishes the PDF into the buffer read
        // below.
        p.end();
    }
    return tampon.data();
}

// The whole PDF is produced in memory before the file is touched, so a drawing failure leaves the
// target as it was.
void Belge::olustur(const std::vector<AkisPtr>& akislar) {
    const QByteArray baytlar = pdf_uret(akislar);
    dosyaya_guvenle_yaz(yol_, baytlar);
}

void dosyaya_guvenle_yaz(const std::string& yol, const QByteArray& baytlar) {
    dosyaya_guvenle_yaz(yol, [&baytlar](const BaytYazici& yaz) { yaz(baytlar.constData(), std::size_t(baytlar.size())); });
}

// Writes to a hidden temporary file in the target's folder and renames it over the target, so the
// target is replaced only after the new bytes are complete and synced. Hooks can fail the
// temp-file, write and replace steps with an error code.
void dosyaya_guvenle_yaz(const std::string& yol, const std::function<void(const BaytYazici&)>& uret) {
    namespace fs = std::filesystem;
    const fs::path hedef(yol);
    fs::path klasor = hedef.parent_path();
    if (klasor.empty()) klasor = ".";
    std::string gecici_ad(".");
    gecici_ad += hedef.filename().string();
    gecici_ad += ".XXXXXX";
    std::string sablon = (klasor / gecici_ad).string();
    if (const int e = kanca_sor(YazmaAdimi::GECICI_DOSYA, yol)) yazma_hatasi(yol, e);
    // mkstemp fills in the XXXXXX of sablon in place; the cleanup guard holds a reference to
    // sablon, so it sees the final name.
    const int fd = ::mkstemp(sablon.data());
    if (fd < 0) yazma_hatasi(yol, errno);
    // Üretici ya da yazma ne fırlatırsa fırlatsın (yazma hatası, bellek
    // yetmezliği) geçici dosya kapanır ve silinir; hedefe dokunulmaz.
    struct GeciciDosya {
        int fd;
        const std::string& ad;
        bool acik = true;
        ~GeciciDosya() {
            if (!acik) return;
            ::close(fd);
            ::unlink(ad.c_str());
        }
    } gecici{fd, sablon};
    // Loops over partial writes and retries on EINTR; a zero-byte write counts as EIO so the loop
    // cannot spin.
    auto dosyaya = [&](const char* veri, std::size_t kalan) {
        while (kalan > 0) {
            const ssize_t n = ::write(fd, veri, kalan);
            if (n < 0) {
                if (errno == EINTR) continue;
                yazma_hatasi(yol, errno);
            }
            if (n == 0) yazma_hatasi(yol, EIO);
            veri += n;
            kalan -= std::size_t(n);
        }
    };
    if (const int e = kanca_sor(YazmaAdimi::YAZMA, yol)) yazma_hatasi(yol, e);
    // Üreticinin küçük parçaları bir tamponda toplanıp büyük bloklarla yazılır.
    constexpr std::size_t TAMPON = std::size_t{1} << 20;
    std::string tampon;
    tampon.reserve(TAMPON);
    uret([&](const char* veri, std::size_t n) {
        // Example with a 1 MiB buffer: 900 KiB buffered plus a 200 KiB chunk flushes the 900 KiB
        // first; a chunk of 1 MiB or more is written directly after that flush.
        if (tampon.size() + n > TAMPON) {
            dosyaya(tampon.data(), tampon.size());
            tampon.clear();
        }
        if (n >= TAMPON) dosyaya(veri, n);
        else tampon.append(veri, n);
    });
    dosyaya(tampon.data(), tampon.size());
    // Syncing before the rename keeps the new contents on disk before they replace the old file;
    // fchmod widens the 0600 mode mkstemp creates, and its result is ignored.
    if (::fsync(fd) != 0) yazma_hatasi(yol, errno);
    ::fchmod(fd, 0644);
    // The guard is disarmed before close so a failing close is not closed twice; that path removes
    // the file and throws itself.
    gecici.acik = false;
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(sablon.c_str());
        yazma_hatasi(yol, e);
    }
    // From here the descriptor is closed, so failures only remove the temp file and throw.
    auto birak = [&](int e) {
        ::unlink(sablon.c_str());
        yazma_hatasi(yol, e);
    };
    // Var olan hedef başka bir programın kilidi altındaysa ya da yazmaya
    // kapalıysa (salt okunur, değişmez) üstüne konmaz.
    struct stat st {};
    // These checks run only when the target exists; a missing target is simply created by the
    // rename.
    if (::stat(yol.c_str(), &st) == 0) {
        const int h = ::open(yol.c_str(), O_RDONLY | O_CLOEXEC);
        if (h >= 0) {
            const bool kilitli = baska_program_kilitlemis(h);
            ::close(h);
            if (kilitli) birak(EWOULDBLOCK);
        }
        // Opening for writing without O_TRUNC probes permission and read-only states without
        // changing the file; its errno becomes the reported failure.
        const int w = ::open(yol.c_str(), O_WRONLY | O_CLOEXEC);
        if (w < 0) birak(errno);
        ::close(w);
    }
    if (const int e = kanca_sor(YazmaAdimi::DEGISTIRME, yol)) birak(e);
    // rename replaces the target in one step within the same folder, hence the temp file's
    // location.
    if (::rename(sablon.c_str(), yol.c_str()) != 0) birak(errno);
}

// --- BirArada ---

Boyut BirArada::sar(double genislik, double yukseklik) {
    // Sizes are cached for ciz, so ciz uses whatever the latest sar call measured.
    boyutlar_.clear();
    double h = 0, g = 0;
    for (std::size_t i = 0; i < icerik_.size(); ++i) {
        if (i > 0) h += icerik_[i]->bosluk_once();
        boyutlar_.push_back(icerik_[i]->sar(genislik, yukseklik));
        h += boyutlar_.back().yukseklik;
        // Height counts spacing between children only: neither the first child's before-space nor
        // the last child's after-space.
        if (i + 1 < icerik_.size()) h += icerik_[i]->bosluk_sonra();
        g = std::max(g, boyutlar_.back().genislik);
    }
    // Width is at least the offered width, and children are aligned within the offered width.
    genislik_ = genislik;
    return {std::max(g, genislik), h};
}

void BirArada::ciz(Cizici& c, double x, double y) {
    for (std::size_t i = 0; i < icerik_.size(); ++i) {
        if (i > 0) y += icerik_[i]->bosluk_once();
        icerik_[i]->ciz(c, yatay_konum(icerik_[i]->yatay_hiza, x, genislik_, boyutlar_[i].genislik), y);
        y += boyutlar_[i].yukseklik + icerik_[i]->bosluk_sonra();
    }
}

// --- SigdirilmisCerceve ---

SigdirilmisCerceve::SigdirilmisCerceve(double genislik, double yukseklik, std::vector<AkisPtr> icerik, Hizalama hizalama)
    : g_(genislik), y_(yukseklik), icerik_(std::move(icerik)), hizalama_(hizalama) {
    // The box aligns itself the same way it aligns its content.
    yatay_hiza = hizalama;
}

// Wraps the content at a given width with a practically unbounded height and returns the widest
// extent and total height.
Boyut SigdirilmisCerceve::icerigi_sar(double genislik) {
    boyutlar_.clear();
    double h = 0, g = 0;
    for (std::size_t i = 0; i < icerik_.size(); ++i) {
        if (i > 0) h += icerik_[i]->bosluk_once();
        Boyut b = icerik_[i]->sar(genislik, 1e9);
        boyutlar_.push_back(b);
        double kapsam = b.genislik;
        // For paragraphs the extent is the widest line plus both indents and twice the padding,
        // not the wrapped width.
        if (auto* p = dynamic_cast<Paragraf*>(icerik_[i].get())) {
            const auto& st = p->stil();
            kapsam = p->en_genis_satir() + st.sol_girinti + st.sag_girinti + 2 * st.kenar_dolgusu;
        }
        g = std::max(g, kapsam);
        h += b.yukseklik;
        if (i + 1 < icerik_.size()) h += icerik_[i]->bosluk_sonra();
    }
    return {g, h};
}

// Ignores the offered size: the box is always g_ wide and its height never exceeds y_; content
// that does not fit is scaled down.
Boyut SigdirilmisCerceve::sar(double, double) {
    const double G = std::min(g_, 1e9), H = y_;
    olcek_ = 1;
    ic_genislik_ = G;
    kapsam_ = icerigi_sar(G);
    if (kapsam_.genislik <= G + EPS && kapsam_.yukseklik <= H + EPS) return {G, kapsam_.yukseklik};
    // Küçültme: içerik G/s sanal genişliğinde yeniden kaydırılır; sığan en
    // büyük oran ikili aramayla bulunur.
    auto sigar_mi = [&](double s, Boyut& k) {
        // Scale s is tested by wrapping at width G/s and checking that the scaled extent fits the
        // box.
        k = icerigi_sar(G / s);
        return k.genislik * s <= G + EPS && k.yukseklik * s <= H + EPS;
    };
    double alt = 0, ust = 1;
    Boyut k{};
    {
        // Başlangıç alt sınırı: doğrudan oranla küçültülmüş hali.
        double s = std::min(G / std::max(kapsam_.genislik, EPS), H / std::max(kapsam_.yukseklik, EPS));
        // Example: G=200, H=100, content 200 x 250 starts at s=min(1, 0.4)=0.4 and shrinks by 10%
        // until it fits; after 60 tries the last ratio is used as the lower bound.
        for (int i = 0; i < 60 && !sigar_mi(s, k); ++i) s *= 0.9;
        alt = s;
    }
    // Bisects between a fitting ratio and 1 for at most 30 steps, or until the gap is under 1e-4.
    for (int i = 0; i < 30 && ust - alt > 1e-4; ++i) {
        const double orta = (alt + ust) / 2;
        if (sigar_mi(orta, k)) alt = orta;
        else ust = orta;
    }
    olcek_ = alt;
    ic_genislik_ = G / alt;
    // The last trial may have been a failing ratio, so the content is wrapped again at the chosen
    // scale to make the cached sizes match it.
    kapsam_ = icerigi_sar(ic_genislik_);
    return {G, kapsam_.yukseklik * olcek_};
}

void SigdirilmisCerceve::ciz(Cizici& c, double x, double y) {
    QPainter& p = c.painter();
    p.save();
    p.translate(x, y);
    // Children are drawn in unscaled local coordinates; the scale maps them into the box.
    p.scale(olcek_, olcek_);
    double cy = 0;
    for (std::size_t i = 0; i < icerik_.size(); ++i) {
        if (i > 0) cy += icerik_[i]->bosluk_once();
        double bg = boyutlar_[i].genislik;
        // Paragraphs get the full inner width so their own line alignment applies; other children
        // are placed by the box's alignment, not their own.
        if (dynamic_cast<Paragraf*>(icerik_[i].get())) bg = ic_genislik_;
        icerik_[i]->ciz(c, yatay_konum(hizalama_, 0, ic_genislik_, bg), cy);
        cy += boyutlar_[i].yukseklik + icerik_[i]->bosluk_sonra();
    }
    p.restore();
}

// --- Tuval ---

Tuval::Tuval(double genislik, double yukseklik) : g_(genislik), h_(yukseklik) {}

// Coordinates are measured upward from the page bottom, like template frames; the padding applies
// on all four sides.
void Tuval::cerceve(double x, double y, double genislik, double yukseklik, std::vector<AkisPtr> icerik, double dolgu) {
    yerler_.push_back({x, y, genislik, yukseklik, dolgu, std::move(icerik)});
}

// Draws a single page with no splitting: each frame's content is stacked top-down and each element
// is wrapped against the height still left in its frame.
QByteArray Tuval::pdf() const {
    QBuffer tampon;
    tampon.open(QIODevice::WriteOnly);
    {
        PdfCihazi yazici(&tampon);
        yazici.setResolution(72);
        yazici.setCreator(QStringLiteral("Zelvo Tovalin Sınav Dağıtım Sistemi"));
        yazici.setPageLayout(sayfa_duzeni({g_, h_}));
        QPainter p;
        const CizimBekcisi bekci(p, yazici);
        if (!p.begin(&yazici)) throw PdfDuzenHatasi("PDF çizimi başlatılamadı");
        p.setRenderHint(QPainter::Antialiasing, true);
        Cizici c(p);
        for (const Yer& yer : yerler_) {
            const double ix = yer.x + yer.dolgu, iy = h_ - (yer.y + yer.h) + yer.dolgu;
            const double ig = yer.g - 2 * yer.dolgu, ih = yer.h - 2 * yer.dolgu;
            double cy = iy;
            for (const auto& a : yer.icerik) {
                // Before-space is not applied here; only after-space separates elements.
                const Boyut b = a->sar(ig, ih - (cy - iy));
                a->ciz(c, yatay_konum(a->yatay_hiza, ix, ig, b.genislik), cy);
                cy += b.yukseklik + a->bosluk_sonra();
            }
        }
        p.end();
    }
    return tampon.data();
}

// --- kısa kurucular ---

AkisPtr bosluk(double yukseklik, double genislik) { return std::make_shared<Bosluk>(genislik, yukseklik); }
AkisPtr sayfa_sonu() { return std::make_shared<SayfaSonu>(); }
AkisPtr cerceve_sonu() { return std::make_shared<CerceveSonu>(); }
AkisPtr sonraki_sablon(std::string kimlik) { return std::make_shared<SonrakiSablon>(std::move(kimlik)); }
AkisPtr bir_arada(std::vector<AkisPtr> icerik) { return std::make_shared<BirArada>(std::move(icerik)); }
// Returns the concrete type rather than AkisPtr, so callers keep access to its own members.
std::shared_ptr<SigdirilmisCerceve> sigdir(double genislik, double yukseklik, std::vector<AkisPtr> icerik, Hizalama hizalama) {
    return std::make_shared<SigdirilmisCerceve>(genislik, yukseklik, std::move(icerik), hizalama);
}

}  // namespace pdf
