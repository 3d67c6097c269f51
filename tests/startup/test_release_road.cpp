// The road of a new release with the real programs: a gateway publishes a
// newer package, which the main program fetches itself before it connects;
// then a newer program, for which the main program hands over to the
// updater, which installs it, records the release and starts the main
// program again. The programs run from copies in a temporary installation,
// on the offscreen platform.

#include "StartupTestSupport.h"

#include "core/UConnectionFile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>

#include <csignal>
#include <functional>
#include <iostream>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kContrato = QStringLiteral("11222333000181");

// A loopback port on which nothing listens.
quint16 portaLivre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

bool espera(const std::function<bool()>& condicao, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!condicao()) {
        if (prazo.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

class ReleaseRoad : public ::testing::Test {
protected:
    GatewayServer gateway;
    QTemporaryDir raiz;
    QString inst;   // the installation's program folder
    QString fonte;  // what the maker publishes
    QString runtime;
    QDateTime t0;

    void SetUp() override
    {
        inst = raiz.filePath(QStringLiteral("inst/bin/"));
        fonte = raiz.filePath(QStringLiteral("fonte/bin/"));
        runtime = raiz.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile(runtime).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QDateTime agora = QDateTime::currentDateTime().addDays(-2);
        t0 = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));

        // The installation: copies of the programs, the libraries where the
        // programs look for them.
        for (const char* programa : {VEMO_Q5_BINARY, VEMO_UPDATE_BINARY}) {
            const QByteArray bytes = lerArquivo(QString::fromUtf8(programa));
            const QString nome = QFileInfo(QString::fromUtf8(programa)).fileName();
            for (const QString& pasta : {inst, fonte}) {
                gravaArquivo(pasta + nome, bytes, t0);
                QFile(pasta + nome).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        const QDir libs(QStringLiteral(VEMO_LIB_DIR));
        QDir().mkpath(raiz.filePath(QStringLiteral("inst/lib")));
        for (const QString& lib : libs.entryList({QStringLiteral("*.so")}, QDir::Files))
            QFile::link(libs.filePath(lib), raiz.filePath(QStringLiteral("inst/lib/")) + lib);

        gateway.cliente(kContrato, QStringLiteral("Clínica da Estrada"),
                        {QStringLiteral("127.0.0.1:%1").arg(portaLivre()), QStringLiteral("127.0.0.1:%1").arg(gateway.port())});
        arquivoConexao(inst, gateway.gatewayPort(), kContrato);
        chaveNaInstalacao(inst, GatewayServer::chave(kContrato));
        gateway.instalaChave(inst);
    }

    void TearDown() override
    {
        // Programs the updater started are no children of this test.
        for (const char* nome : {"VemoQ5", "UpdateQ5"}) {
            QLockFile lock(runtime + u'/' + QLatin1String(nome) + QStringLiteral(".lock"));
            qint64 pid = 0;
            QString host;
            QString app;
            if (lock.getLockInfo(&pid, &host, &app) && pid > 0)
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    // Starts the main program; etapas logs the stages of its start.
    std::unique_ptr<QProcess> inicia(bool etapas = false)
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (etapas)
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("vemo.inicio.info=true"));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(inst + QStringLiteral("VemoQ5"), {});
        EXPECT_TRUE(p->waitForStarted());
        return p;
    }

    DadosConexao conexao() const
    {
        try {
            return fLeArquivoConexao(inst + QStringLiteral("Client.Connection"));
        } catch (const std::exception&) {
            return {};
        }
    }
};

TEST_F(ReleaseRoad, ANewPackageThenANewProgramReachTheInstallation)
{
    // A release with a package the installation lacks: the main program
    // fetches it itself, then connects to the second server (the first one
    // does not answer) and stays at its window.
    const QByteArray pacote = QByteArray("pacote de teste ") + QByteArray(50000, 'x');
    const QDateTime t1 = t0.addSecs(3600);
    gravaArquivo(fonte + QStringLiteral("Packages/rpt_teste.so"), pacote, t1);
    gateway.publica(fonte, QStringLiteral("R1"));

    auto primeiro = inicia();
    ASSERT_TRUE(espera([&] { return !conexao().HostPack.isEmpty() || primeiro->state() == QProcess::NotRunning; }, 60000))
        << primeiro->readAll().toStdString();
    ASSERT_EQ(primeiro->state(), QProcess::Running) << primeiro->readAll().toStdString();
    EXPECT_EQ(conexao().HostPack, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(conexao().PortPack, QString::number(gateway.port()));
    EXPECT_EQ(conexao().AppUpdate, QStringLiteral("1"));
    EXPECT_EQ(lerArquivo(inst + QStringLiteral("Packages/rpt_teste.so")), pacote);
    EXPECT_EQ(QFileInfo(inst + QStringLiteral("Packages/rpt_teste.so")).lastModified(), t1);
    EXPECT_EQ(conexao().ReleaseQ5, QString());
    primeiro->kill();
    primeiro->waitForFinished();

    // A release with a newer main program: the main program hands over to
    // the updater and ends; the updater installs the program, records the
    // release and starts the main program again, which connects.
    QByteArray programa = lerArquivo(fonte + QStringLiteral("VemoQ5"));
    programa += "\nrelease R2\n"; // trailing bytes leave the program as it runs
    const QDateTime t2 = t0.addSecs(7200);
    gravaArquivo(fonte + QStringLiteral("VemoQ5"), programa, t2);
    gateway.publica(fonte, QStringLiteral("R2"));
    pGravaArquivoConexao(inst + QStringLiteral("Client.Connection"), {{QStringLiteral("HostPack"), QString()}});

    auto segundo = inicia();
    ASSERT_TRUE(segundo->waitForFinished(60000)) << "the main program did not hand over";
    EXPECT_EQ(segundo->exitCode(), 0);
    ASSERT_TRUE(espera([&] { return conexao().ReleaseQ5 == QStringLiteral("R2") && !conexao().HostPack.isEmpty(); },
                       60000))
        << "ReleaseQ5 " << conexao().ReleaseQ5.toStdString() << ", HostPack " << conexao().HostPack.toStdString();
    EXPECT_EQ(lerArquivo(inst + QStringLiteral("VemoQ5")), programa);
    EXPECT_EQ(QFileInfo(inst + QStringLiteral("VemoQ5")).lastModified(), t2);
    EXPECT_TRUE(QFileInfo(inst + QStringLiteral("VemoQ5")).isExecutable());
    EXPECT_EQ(lerArquivo(inst + QStringLiteral("Packages/rpt_teste.so")), pacote);
    EXPECT_EQ(conexao().PortPack, QString::number(gateway.port()));
    EXPECT_EQ(QDir(inst).entryList({QStringLiteral("*.orvik")}, QDir::Files), QStringList());

    // The main program the updater started is the one that connected.
    QLockFile lock(runtime + QStringLiteral("/VemoQ5.lock"));
    qint64 pid = 0;
    QString host;
    QString app;
    ASSERT_TRUE(lock.getLockInfo(&pid, &host, &app));
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
}

// With the server running and nothing new (the installation holds the
// release's files), the program fetches nothing and reaches its login
// window: the way there, as the program counts it from its main, is
// recorded (docs/benchmarks.md).
TEST_F(ReleaseRoad, WithNothingNewTheProgramFetchesNothingOnItsWayToTheLoginWindow)
{
    gateway.cliente(kContrato, QStringLiteral("Clínica da Estrada"),
                    {QStringLiteral("127.0.0.1:%1").arg(gateway.port())});
    gateway.publica(inst, QStringLiteral("R0"));

    QElapsedTimer relogio;
    relogio.start();
    auto programa = inicia(true);
    QByteArray saida;
    ASSERT_TRUE(espera([&] {
        programa->waitForReadyRead(100);
        saida += programa->readAll();
        return saida.contains("janela de login") || programa->state() == QProcess::NotRunning;
    }, 60000)) << saida.toStdString();
    const qint64 total = relogio.elapsed();
    programa->kill();
    programa->waitForFinished();
    const QString texto = QString::fromUtf8(saida);
    ASSERT_TRUE(texto.contains(QStringLiteral("janela de login"))) << saida.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("arquivo baixado"))) << saida.toStdString();
    const QRegularExpression etapa(QStringLiteral("inicio (\\d+) janela de login"));
    const QRegularExpressionMatch m = etapa.match(texto);
    ASSERT_TRUE(m.hasMatch()) << saida.toStdString();
    const int ms = m.captured(1).toInt();
    RecordProperty("ms_ate_janela_de_login", ms);
    std::cout << "from main to the login window: " << ms << " ms; from the start of the process: " << total << " ms"
              << std::endl;
    // A guard against what costs seconds (a host that does not answer, files
    // fetched again); the figure itself is for docs/benchmarks.md, as a
    // loaded machine stretches it.
    EXPECT_LT(ms, 15000);
}

} // namespace
