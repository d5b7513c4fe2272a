/*
 * Opens web addresses and local files with the desktop's handler and never waits for it. Every
 * request passes through adres_ac, which uses a test-set opener if there is one and otherwise the
 * real path. Off Windows that path starts xdg-open through program_baslat, which returns at once
 * and leaves a detached thread to reap the child. A failure seen inside the error window is posted
 * to the application's event loop. A post routine and a mutex that is never destroyed keep that
 * post from happening during or after the application's teardown.
 */
#include "platform/masaustu/masaustu.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaObject>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
extern char** environ;
#endif

namespace masaustu {

namespace {
// Guards only ozel_acici. adres_ac copies the opener under the lock and calls the copy after
// releasing it, so an opener that calls acici_ayarla does not deadlock.
std::mutex kilit;
Acici ozel_acici;
// Read once per launch in program_baslat, so a change affects only launches made after it.
std::atomic<int> hata_penceresi{HATA_PENCERESI_MS};

// Uygulama yok olurken (ya da olduktan sonra) işçinin olay döngüsüne bir şey
// göndermemesi için: gönderim ile uygulamanın yıkımı aynı kilidi alır. Kilit
// bilerek hiç yok edilmez: çıkışta hâlâ bekleyen bir işçi onu kullanabilir.
std::mutex& gonderim_kilidi() {
    // Allocated and never freed, so static destructors cannot destroy it while a detached worker
    // still locks it at exit.
    static auto* m = new std::mutex;
    return *m;
}
bool uygulama_bitti = false;

// Registers the teardown routine once per process, and only once an application exists;
// program_baslat calls this before every spawn.
void gonderimi_hazirla() {
    static std::once_flag bir_kez;
    if (!QCoreApplication::instance()) return;
    std::call_once(bir_kez, [] {
        // Runs while the application is being destroyed. Because it sets the flag under the same
        // lock, each arayuzde_calistir either finishes posting before teardown or sees the flag
        // and posts nothing.
        qAddPostRoutine([] {
            std::lock_guard<std::mutex> k(gonderim_kilidi());
            uygulama_bitti = true;
        });
    });
}

void arayuzde_calistir(std::function<void()> f) {
    std::lock_guard<std::mutex> k(gonderim_kilidi());
    QCoreApplication* a = QCoreApplication::instance();
    // With no live application, f is dropped and the late-failure callback is never called.
    if (uygulama_bitti || !a) return;
    QMetaObject::invokeMethod(a, std::move(f), Qt::QueuedConnection);
}

Baslatma gercek_ac(const QString& adres, Basarisizlik gec_hata) {
    const QUrl url = QUrl::fromUserInput(adres);
#ifdef Q_OS_WIN
    (void)gec_hata;
    if (QDesktopServices::openUrl(url)) return {true, {}};
    return {false, QStringLiteral("adres açılamadı")};
#else
    // QDesktopServices de xdg-open'ı başlatır ama bitişine bakmaz: işleyici
    // bulunamadığında ("no method available") kullanıcı hiçbir şey görmezdi.
    const QString program = QStringLiteral("xdg-open");
    // Local-file URLs are handed to xdg-open as plain paths, other URLs as their full text, as a
    // single argument with no shell.
    return program_baslat(program, {url.isLocalFile() ? url.toLocalFile() : url.toString()}, std::move(gec_hata));
#endif
}
}  // namespace

void acici_ayarla(Acici acici) {
    std::lock_guard<std::mutex> k(kilit);
    ozel_acici = std::move(acici);
}

void hata_penceresi_ayarla(int ms) { hata_penceresi = ms > 0 ? ms : HATA_PENCERESI_MS; }

Baslatma program_baslat(const QString& program, const QStringList& argumanlar, Basarisizlik gec_hata) {
#ifdef Q_OS_WIN
    (void)program;
    (void)argumanlar;
    (void)gec_hata;
    return {false, QStringLiteral("desteklenmiyor")};
#else
    gonderimi_hazirla();
    // metinler owns the argument strings and argv points into them, so metinler must outlive
    // posix_spawnp.
    std::vector<std::string> metinler;
    metinler.push_back(program.toStdString());
    for (const QString& a : argumanlar) metinler.push_back(a.toStdString());
    std::vector<char*> argv;
    for (auto& m : metinler) argv.push_back(m.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t eylemler;
    posix_spawnattr_t nitelikler;
    posix_spawn_file_actions_init(&eylemler);
    posix_spawnattr_init(&nitelikler);
    // The child reads /dev/null as standard input and never the application's input.
    posix_spawn_file_actions_addopen(&eylemler, 0, "/dev/null", O_RDONLY, 0);
    // Açık tanıtıcılar (veritabanı, program kilidi...) görüntüleyiciye geçmez.
    posix_spawn_file_actions_addclosefrom_np(&eylemler, 3);
    posix_spawnattr_setflags(&nitelikler, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    // Timing starts before the spawn, so the error window counts from the moment of launch.
    const auto baslangic = std::chrono::steady_clock::now();
    const int hata = posix_spawnp(&pid, argv[0], &eylemler, &nitelikler, argv.data(), environ);
    posix_spawn_file_actions_destroy(&eylemler);
    posix_spawnattr_destroy(&nitelikler);
    // posix_spawnp returns its error code rather than setting errno, which is why hata goes to
    // strerror.
    if (hata != 0) return {false, program + QStringLiteral(" başlatılamadı: ") + QString::fromLocal8Bit(std::strerror(hata))};

    const int pencere = hata_penceresi.load();
    // The thread captures the program name and the callback by value, and it is the only code that
    // reaps pid.
    std::thread([pid, baslangic, pencere, program, gec_hata = std::move(gec_hata)]() mutable {
        int durum = 0;
        pid_t r;
        do {
            r = ::waitpid(pid, &durum, 0);
        } while (r < 0 && errno == EINTR);
        const auto gecen =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - baslangic).count();
        // A failure is dropped if waitpid failed, if no callback was given, or if it came late.
        // For example, with a 10000 ms window a viewer that exits with an error after 30 s is not
        // reported.
        if (r < 0 || gecen > pencere || !gec_hata) return;
        QString neden;
        if (WIFEXITED(durum) && WEXITSTATUS(durum) != 0)
            neden = program + QStringLiteral(" dosyayı açamadı (çıkış kodu %1)").arg(WEXITSTATUS(durum));
        else if (WIFSIGNALED(durum))
            neden = program + QStringLiteral(" beklenmedik biçimde sonlandı");
        // A normal exit with code 0 gives an empty reason and is not reported.
        if (neden.isEmpty()) return;
        // The callback is moved into the posted lambda, so it runs only on the event loop and
        // never on this thread.
        arayuzde_calistir([gec_hata = std::move(gec_hata), neden] { gec_hata(neden); });
    }).detach();
    return {true, {}};
#endif
}

Baslatma adres_ac(const QString& adres, Basarisizlik gec_hata) {
    Acici a;
    {
        std::lock_guard<std::mutex> k(kilit);
        a = ozel_acici;
    }
    // Only the real opener gets gec_hata. A test opener reports through its return value alone,
    // and no late failure comes from it.
    if (!a) return gercek_ac(adres, std::move(gec_hata));
    bool acildi = false;
    // An exception thrown by the opener counts as an ordinary failure to open.
    try {
        acildi = a(adres);
    } catch (...) {
        acildi = false;
    }
    if (acildi) return {true, {}};
    return {false, QStringLiteral("açıcı başlatılamadı")};
}

Baslatma dosya_ac(const QString& yol, Basarisizlik gec_hata) {
    return adres_ac(QUrl::fromLocalFile(yol).toString(), std::move(gec_hata));
}

}  // namespace masaustu
