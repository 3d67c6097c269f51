#pragma once
// What the walk-throughs of an attendance's prints share: the packages of
// this build on the suite's server, a PDF printer, the program started by a
// user, an attendance record reached from the employee record's tab, and one
// print button clicked: its messages, its preview's pages (pictured in
// VEMO_CAPTURAS) and the PDF printed from the preview, read back.

#include "PercursoClinicaSupport.h"

#include "clinic/UAtendimentos.h"

#include "core/UControlesCadastro.h"
#include "packages/support/VOSystem.h"
#include "platform/packages/Package.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"

#include "../packages/PackageConnectionSupport.h"

#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <string>

namespace vemo::test {

// The file of a package of this build.
inline QString fArquivoPacoteTeste(const char* nome)
{
    return QStringLiteral(VEMO_PROGRAMA_DIR "Packages/") + PackageFileName(QString::fromLatin1(nome));
}

// The text of a PDF (poppler's pdftotext).
inline QString fTextoPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool fContem(const QStringList& textos, const QString& trecho)
{
    return std::any_of(textos.begin(), textos.end(), [&](const QString& t) { return t.contains(trecho); });
}

// What one print button showed.
struct ImpressaoVista {
    QStringList mensagens;
    QStringList titulos; // the previews' window titles
    QStringList textos;  // the texts of the preview's pages
    QString pdf;         // the text of the PDF printed from the preview
};

class PercursoImpressoes : public PercursoClinica {
protected:
    // sPasta: the pictures' folder under VEMO_CAPTURAS; the user who starts
    // the program; the client whose employees' records are searched.
    PercursoImpressoes(const char* sPasta, QString sLogin, QString sSenha, QString sCliente)
        : m_pastaCapturas(sPasta), m_login(std::move(sLogin)), m_senha(std::move(sSenha)),
          m_cliente(std::move(sCliente))
    {
    }

    void SetUp() override
    {
        PercursoClinica::SetUp();
        // The packages' own connection, to the suite's server.
        m_appPath = packs::gsAppPath;
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
        // The printer: a PDF file.
        const QString pasta = m_pasta.path();
        SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("PDF")}; },
                                       [] { return QStringLiteral("PDF"); },
                                       [pasta](QPrinter& printer, const QString&) {
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(pasta + QStringLiteral("/impresso.pdf"));
                                       }});
    }

    void TearDown() override
    {
        SetPrinterSource({}, {});
        packs::gsAppPath = m_appPath;
        PercursoClinica::TearDown();
    }

    // The program started by the fixture's user, its packages those of this build.
    std::unique_ptr<TFrmPrincipal> inicia() { return inicia(m_login, m_senha); }

    // The program started by another user, its packages those of this build.
    std::unique_ptr<TFrmPrincipal> inicia(const QString& sLogin, const QString& sSenha)
    {
        RespostaLogin r{};
        r.usuario = sLogin;
        r.senha = sSenha;
        auto frm = fIniciaPrograma(r);
        dm.SQLConnQRTN->SetTag(1);
        mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
        return frm;
    }

    // The attendance's record from the employee record's tab; noRegistro runs in it.
    void noAtendimento(TFrmPrincipal& frm, int id, const std::function<void(TFrmAtendimentos&)>& noRegistro,
                       const QString& sFuncionario)
    {
        fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm.EdTextoPesquisa->setText(m_cliente);
        Guard([&] { frm.BtnPesquisaClick(); });
        bool visto = false;
        const bool ficha = fNaFichaDoFuncionario(frm, sFuncionario, [&](TFrmCadFuncionarios& func) {
            func.PgcFuncionario->setCurrentWidget(func.TabShtAtendimentos);
            ASSERT_TRUE(DM1->CdsAtendimentos->Locate(QStringLiteral("ID_Atendimento"), id));
            ModalScope registro([&](QDialog* d) {
                auto* a = dynamic_cast<TFrmAtendimentos*>(d);
                if (!a)
                    return int(mrCancel);
                visto = true;
                noRegistro(*a);
                a->BtnCancelar->click(); // the prints saved everything
                return a->result();
            });
            func.BtnEdAtendimentos->click();
        });
        ASSERT_TRUE(ficha) << log.texts().join(u'|').toStdString();
        ASSERT_TRUE(visto) << log.texts().join(u'|').toStdString();
    }

    // Clicks the print button on its tab; a preview is pictured as sCaptura
    // and printed (the PDF read back).
    ImpressaoVista imprime(TFrmAtendimentos& a, QWidget* aba, const char* botao, const char* sCaptura)
    {
        ImpressaoVista r;
        a.PgcAtendimento->setCurrentWidget(aba);
        auto* b = a.findChild<QPushButton*>(QString::fromLatin1(botao));
        EXPECT_NE(b, nullptr) << botao;
        if (!b)
            return r;
        EXPECT_TRUE(b->isVisibleTo(&a)) << botao;
        captura(&a, m_pastaCapturas, (std::string(sCaptura) + "-aba").c_str());
        return imprimeBotao(b, sCaptura);
    }

    // Clicks a print button (with bSalvaAntes answering Yes to the question
    // to save first); its preview is pictured as sCaptura and printed (the
    // PDF read back).
    ImpressaoVista imprimeBotao(QPushButton* b, const char* sCaptura, bool bSalvaAntes = false)
    {
        ImpressaoVista r;
        const QString pdf = m_pasta.path() + QStringLiteral("/impresso.pdf");
        QFile::remove(pdf);
        log.clear();
        if (bSalvaAntes)
            log.answer(mbYes);
        {
            ModalScope previa([&](QDialog* d) {
                auto* v = qobject_cast<ReportPreview*>(d);
                if (!v)
                    return int(mrCancel);
                r.titulos << v->windowTitle();
                for (const ReportPage& p : v->Pages())
                    r.textos << p.Texts();
                EXPECT_TRUE(v->findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->isVisibleTo(v))
                    << "every preview saves its document as PDF";
                v->show();
                v->resize(kLarguraTela, kAlturaSobBarra);
                captura(v, m_pastaCapturas, sCaptura);
                v->hide();
                // The whole first page, as printed.
                const QString pasta = qEnvironmentVariable("VEMO_CAPTURAS");
                if (!pasta.isEmpty() && !v->Pages().isEmpty())
                    RenderPageImage(v->Pages().first(), 96)
                        .save(pasta + QStringLiteral("/%1/%2-pagina.png")
                                          .arg(QLatin1String(m_pastaCapturas), QLatin1String(sCaptura)));
                v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                return int(mrCancel);
            });
            b->click();
        }
        r.mensagens = log.texts();
        if (QFile::exists(pdf))
            r.pdf = fTextoPdf(pdf);
        return r;
    }

    const char* m_pastaCapturas;
    QString m_login, m_senha, m_cliente;
    QTemporaryDir m_pasta;
    QString m_appPath;
};

} // namespace vemo::test
