#include "yerel_https.h"

#include "test_yardimci.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace test {

namespace {

// Binding port 0 lets the system pick a free port, printed with flush so the parent sees it at
// once; a missing response file gives 404 "{}", the delay is slept before replying, and write
// errors from a client that already gave up are ignored.
constexpr const char* BETIK = R"PY(
import http.server, json, os, ssl, sys, time, urllib.parse

sertifika, anahtar, klasor = sys.argv[1], sys.argv[2], sys.argv[3]

class Isleyici(http.server.BaseHTTPRequestHandler):
    def log_message(self, *a):
        pass
    def do_GET(self):
        p = urllib.parse.urlsplit(self.path)
        with open(os.path.join(klasor, "istekler.log"), "a", encoding="utf-8") as f:
            f.write(json.dumps({"yol": p.path, "sorgu": p.query,
                                "kullanici": self.headers.get("User-Agent", "")}) + "\n")
        ad = os.path.join(klasor, "cevap_" + p.path.strip("/").replace("/", "_") + ".json")
        durum, govde, gecikme = 404, "{}", 0
        if os.path.exists(ad):
            with open(ad, encoding="utf-8") as f:
                c = json.load(f)
            durum, govde, gecikme = c["durum"], c["govde"], c["gecikme"]
        if gecikme:
            time.sleep(gecikme)
        veri = govde.encode("utf-8")
        try:
            self.send_response(durum)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(veri)))
            self.end_headers()
            self.wfile.write(veri)
        except OSError:
            pass

sunucu = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Isleyici)
sunucu.daemon_threads = True
baglam = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
baglam.load_cert_chain(sertifika, anahtar)
sunucu.socket = baglam.wrap_socket(sunucu.socket, server_side=True)
print(sunucu.server_address[1], flush=True)
sunucu.serve_forever()
)PY";

}  // namespace

YerelHttpsSunucusu::YerelHttpsSunucusu() {
    QTemporaryDir gecici;
    // Kept after this scope ends; the destructor removes it.
    gecici.setAutoRemove(false);
    klasor_ = gecici.path().toStdString();
    const QString k = QString::fromStdString(klasor_.string());

    // Sertifika: yalnız 127.0.0.1 için, bir günlük.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), k + "/anahtar.pem", QStringLiteral("-out"),
                   k + "/sertifika.pem", QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    // Both a timeout and a non-zero exit leave port_ at 0, so hazir() is false.
    if (!openssl.waitForFinished(BEKLEME_SINIRI_MS) || openssl.exitCode() != 0) {
        hata_ = "openssl: " + openssl.readAllStandardError().toStdString();
        return;
    }
    {
        // Closing the stream at the end of this block flushes the script before python3 opens it.
        std::ofstream b(klasor_ / "sunucu.py");
        b << BETIK;
    }
    surec_ = std::make_unique<QProcess>();
    // Stdout then holds only the port line, while stderr stays available for the error text.
    surec_->setProcessChannelMode(QProcess::SeparateChannels);
    surec_->start(QStringLiteral("python3"), {k + "/sunucu.py", k + "/sertifika.pem", k + "/anahtar.pem", k});
    if (!surec_->waitForStarted(BEKLEME_SINIRI_MS)) {
        hata_ = "python3 başlatılamadı";
        return;
    }
    // Sunucu portunu yazana kadar (yüklü bir makinede Python'un açılışı uzun
    // sürebilir) ya da süreç bitene kadar beklenir.
    QDeadlineTimer son(BEKLEME_SINIRI_MS);
    // Waits in slices of at most one second until a whole line arrives, the process exits or the
    // deadline passes.
    while (!surec_->canReadLine() && surec_->state() == QProcess::Running && !son.hasExpired())
        surec_->waitForReadyRead(static_cast<int>(std::min<qint64>(son.remainingTime(), 1000)));
    // toInt gives 0 for an empty or non-numeric line, which the next check turns into an error.
    port_ = surec_->readLine().trimmed().toInt();
    if (port_ <= 0) hata_ = "sunucu portu okunamadı: " + surec_->readAllStandardError().toStdString();
}

YerelHttpsSunucusu::~YerelHttpsSunucusu() {
    if (surec_) {
        surec_->kill();
        // Waiting after kill avoids destroying a QProcess whose child is still running.
        surec_->waitForFinished(BEKLEME_SINIRI_MS);
    }
    std::error_code ec;
    // The error_code overload keeps a removal failure from throwing in a destructor.
    std::filesystem::remove_all(klasor_, ec);
}

QString YerelHttpsSunucusu::sertifika() const { return QString::fromStdString((klasor_ / "sertifika.pem").string()); }

std::string YerelHttpsSunucusu::adres(const std::string& yol) const {
    return "https://127.0.0.1:" + std::to_string(port_) + yol;
}

void YerelHttpsSunucusu::cevap_ayarla(const std::string& yol, int durum, const std::string& govde, double gecikme_sn) {
    std::string ad = yol;
    while (!ad.empty() && ad.front() == '/') ad.erase(ad.begin());
    for (char& c : ad)
        if (c == '/') c = '_';
    QJsonObject o{{"durum", durum}, {"govde", QString::fromStdString(govde)}, {"gecikme", gecikme_sn}};
    QFile f(QString::fromStdString((klasor_ / ("cevap_" + ad + ".json")).string()));
    // If the file cannot be opened nothing is written, and the server answers that path with 404.
    if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

std::vector<GelenIstek> YerelHttpsSunucusu::istekler() const {
    std::vector<GelenIstek> sonuc;
    QFile f(QString::fromStdString((klasor_ / "istekler.log").string()));
    // No request yet means no log file and an empty result.
    if (!f.open(QIODevice::ReadOnly)) return sonuc;
    while (!f.atEnd()) {
        // A line that is not valid JSON yields an empty object, so its fields become empty
        // strings.
        const QJsonObject o = QJsonDocument::fromJson(f.readLine()).object();
        sonuc.push_back({o.value("yol").toString().toStdString(), o.value("sorgu").toString().toStdString(),
                         o.value("kullanici").toString().toStdString()});
    }
    return sonuc;
}

}  // namespace test
