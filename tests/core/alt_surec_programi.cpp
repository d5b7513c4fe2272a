/*
 * Runs the program's test build in a child process with its own environment and gathers exit code,
 * crash flag, merged output, recorded message boxes and step lines. The child is told two log
 * paths through environment variables; both files are deleted before the start and read back once
 * it exits. When the child must run as an unprivileged user under root, the program is started
 * from a world-readable copy built once per test process by ProgramKopyasi instead of the build
 * folder. adimi_bekle polls the step log so a caller can act while the program is still running.
 */
#include "alt_surec_programi.h"

#include "servisler/guvenlik/alt_surec.h"
#include "test_yardimci.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace test {

namespace {

// Test build binary, looked up under the build folder's tests directory and copied under the same
// name.
constexpr const char* PROGRAM_ADI = "sinav_masasi_kutu_kayitli";

// Programın ve kaynaklarının herkesin okuyabildiği kopyası (süreçte bir kez
// kurulur, süreç bitince silinir): kaynak klasörü, PDF okuyucusu, varsa
// paylaşımlı kitaplıklar ve sızıntı denetimi bastırma dosyası.
class ProgramKopyasi {
public:
    // mkdtemp replaces the trailing XXXXXX in place with a unique suffix, so the template string
    // itself becomes the new folder's path; failure throws.
    ProgramKopyasi() {
        std::string sablon = (gecici_kok() / "tovalin_program_XXXXXX").string();
        if (!::mkdtemp(sablon.data())) throw std::runtime_error("program kopyası için klasör açılamadı");
        kok_ = sablon;
        const fs::path derleme = derleme_koku();
        fs::copy_file(derleme / "tests" / PROGRAM_ADI, kok_ / PROGRAM_ADI);
        // Dışarıdan gelen PDF'lerin okuyucusu programın yanında aranır.
        if (fs::exists(derleme / "tovalin_okuyucu"))
            fs::copy_file(derleme / "tovalin_okuyucu", kok_ / "tovalin_okuyucu");
        // Only folders present in the build tree are copied, each recursively.
        for (const char* klasor : {"assets", "resimler", "lib"})
            if (fs::is_directory(derleme / klasor))
                fs::copy(derleme / klasor, kok_ / klasor, fs::copy_options::recursive);
        // The suppression path inside LSAN_OPTIONS is redirected to a copy in the folder, so the
        // child reads it from the readable tree.
        if (const char* lsan = std::getenv("LSAN_OPTIONS")) lsan_ = bastirmalari_tasi(lsan);
        // Permissions are set last so that every file copied above is covered.
        herkes_okusun(kok_);
    }
    // The error_code overload keeps the destructor from throwing if removal fails at process exit.
    ~ProgramKopyasi() {
        std::error_code ec;
        fs::remove_all(kok_, ec);
    }
    const fs::path& kok() const { return kok_; }
    fs::path program() const { return kok_ / PROGRAM_ADI; }
    // LSAN_OPTIONS'un bastırma dosyası kopyaya çevrilmiş hali (yoksa boş).
    const std::string& lsan_secenekleri() const { return lsan_; }

private:
    static void herkes_okusun(const fs::path& kok) {
        auto izin = [](const fs::path& p) {
            // Directories and files with the owner execute bit get 0755, everything else 0644.
            const bool klasor_ya_da_program = fs::is_directory(p) || (fs::status(p).permissions() & fs::perms::owner_exec) != fs::perms::none;
            fs::permissions(p, klasor_ya_da_program ? fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                          fs::perms::others_read | fs::perms::others_exec
                                                    : fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                          fs::perms::others_read);
        };
        izin(kok);
        for (const auto& g : fs::recursive_directory_iterator(kok)) izin(g.path());
    }
    // Example: "verbosity=0:suppressions=/a/x.supp:halt=1" yields path "/a/x.supp" (up to the next
    // ':'), copied to kok_/x.supp and swapped in place; with no key or a missing file the string
    // is returned unchanged.
    std::string bastirmalari_tasi(std::string secenekler) {
        const std::string anahtar = "suppressions=";
        const auto bas = secenekler.find(anahtar);
        if (bas == std::string::npos) return secenekler;
        const auto deger = bas + anahtar.size();
        const auto son = secenekler.find(':', deger);
        const fs::path dosya = secenekler.substr(deger, son == std::string::npos ? std::string::npos : son - deger);
        if (!fs::exists(dosya)) return secenekler;
        const fs::path kopya = kok_ / dosya.filename();
        fs::copy_file(dosya, kopya, fs::copy_options::overwrite_existing);
        // Replaces exactly the old path's length, so the options before and after it stay intact.
        return secenekler.replace(deger, dosya.string().size(), kopya.string());
    }

    fs::path kok_;
    std::string lsan_;
};

// Built on first use only; the static is destroyed at process exit, which deletes the copy folder.
const ProgramKopyasi& program_kopyasi() {
    static ProgramKopyasi k;
    return k;
}

// A missing file gives an empty list; empty pieces are dropped, so a trailing newline adds no
// entry.
std::vector<std::string> satirlar(const fs::path& dosya) {
    std::vector<std::string> v;
    QFile f(QString::fromStdString(dosya.string()));
    if (!f.open(QIODevice::ReadOnly)) return v;
    for (const QByteArray& s : f.readAll().split('\n'))
        if (!s.isEmpty()) v.push_back(s.toStdString());
    return v;
}

}  // namespace

Calisma programi_alt_surecte_ac(const fs::path& ev, const ProgramAyari& ayar) {
    // TMPDIR points here, so the folder must exist before the child starts.
    const fs::path tmp = ev / "tmp";
    fs::create_directories(tmp);
    const fs::path kayit = ev / "kutular.jsonl";
    const fs::path adim_kaydi = ev / "adimlar.txt";
    // Old logs are removed so the result reflects only this run.
    fs::remove(kayit);
    fs::remove(adim_kaydi);
    fs::path program = derleme_koku() / "tests" / PROGRAM_ADI;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy is used only when both izinsiz is set and this process is root; otherwise the build
    // folder's binary runs.
    if (ayar.izinsiz && root_mu()) {
        izinsiz_kullaniciya_devret(ev);
        const ProgramKopyasi& k = program_kopyasi();
        program = k.program();
        env.insert("TOVALIN_KAYNAK_KOKU", QString::fromStdString(k.kok().string()));
        if (fs::is_directory(k.kok() / "lib"))
            env.insert("LD_LIBRARY_PATH", QString::fromStdString((k.kok() / "lib").string()));
        if (!k.lsan_secenekleri().empty()) env.insert("LSAN_OPTIONS", QString::fromStdString(k.lsan_secenekleri()));
    }
    env.insert("HOME", QString::fromStdString(ev.string()));
    env.insert("TMPDIR", QString::fromStdString(tmp.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TOVALIN_TEST_KUTU_KAYDI", QString::fromStdString(kayit.string()));
    env.insert("TOVALIN_TEST_ADIM_KAYDI", QString::fromStdString(adim_kaydi.string()));
    // Without the XDG variables the child's configuration, data and cache paths fall back under
    // the HOME set above.
    for (const char* d : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) env.remove(d);
    // Caller entries are inserted last and replace earlier values, e.g. QT_QPA_PLATFORM=xcb
    // overrides offscreen.
    for (const auto& [ad, deger] : ayar.ortam) env.insert(ad, deger);

    QProcess p;
    p.setProcessEnvironment(env);
    // stdout and stderr arrive together in the single readAll below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (ayar.alt_surec_ayari) p.setChildProcessModifier(ayar.alt_surec_ayari);
    p.start(QString::fromStdString(program.string()), {});
    Calisma c;
    // If the start fails, kod stays -1 and coktu stays true from the defaults, and the output
    // holds Qt's error text.
    if (!p.waitForStarted(BEKLEME_SINIRI_MS)) {
        c.cikti = p.errorString();
        return c;
    }
    // Runs on this thread while the child runs, so it can wait for steps and send signals before
    // the finish wait below.
    if (ayar.calisirken) ayar.calisirken(static_cast<pid_t>(p.processId()), adim_kaydi);
    // After the limit the child is killed, which also makes exitStatus report a crash.
    if (!p.waitForFinished(ayar.bitis_siniri_ms)) {
        p.kill();
        p.waitForFinished(BEKLEME_SINIRI_MS);
        c.zaman_asimi = true;
        c.cikti = "zaman aşımı\n";
    }
    c.cikti += QString::fromUtf8(p.readAll());
    c.coktu = p.exitStatus() != QProcess::NormalExit;
    c.kod = p.exitCode();
    // Each line is one JSON object; a line that fails to parse yields an empty object.
    for (const std::string& s : satirlar(kayit)) c.kutular.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(s)).object());
    c.adimlar = satirlar(adim_kaydi);
    return c;
}

// The whole file is re-read on every poll, so a line appended at any time is seen.
bool adimi_bekle(const fs::path& adim_kaydi, const std::string& adim, int en_fazla_ms) {
    return bekle_ki(
        [&] {
            for (const std::string& s : satirlar(adim_kaydi))
                if (s == adim) return true;
            return false;
        },
        en_fazla_ms);
}

}  // namespace test
