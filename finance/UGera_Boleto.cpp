/*
 * Produces the bank slips of a set of instalments as soon as the form is shown: on screen,
 * printed, by e-mail or as PDF, by the mode in the form's Tag. The caller sets the Tag first, and
 * either puts the search parameters in the Hint or loads CdsTitulos itself. FormShow then walks
 * the rows, and pExecutaBoleto fills the one shared bkTitulo1 from the current row and hands it to
 * the output. A failure is kept in that row's result, so the remaining slips still go out, and a
 * summary closes the run.
 */
#include "UGera_Boleto.h"

#include "UCta_ReceberComum.h"

#include "bankcollection/boleto/bkBoleto.h"
#include "core/UAplicacao.h"
#include "core/UCabecalhoImpressao.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UExcecoes.h"
#include "core/UPrintSetup.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScopeGuard>

namespace vemo {

using namespace finance;
using namespace cobranca;

namespace {

QString textoLinha(const ClientDataSet* Cds, const char* sCampo)
{
    return fTextoValorBoleto(fValorCampo(Cds, sCampo));
}

// The logged company's logo as the slip shows it (none when the company has
// no logo in the file store).
QByteArray fLogoBoleto()
{
    const QImage logo = fLogoEmpresaLogada();
    if (logo.isNull())
        return {};
    // The PNG is encoded in memory: the buffer writes straight into bytes, so no temporary file is
    // needed.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TFrmGera_Boleto::TFrmGera_Boleto(QWidget* parent) : PackageForm(parent), bkTitulo1(std::make_unique<TbkTitulo>())
{
    setObjectName(QStringLiteral("FrmGera_Boleto"));
    SetCaption(QStringLiteral("Vemo® q5 - Boleto Bancário"));
    bkTitulo1->Name = QStringLiteral("bkTitulo1");
    CdsTitulos = fConjuntoForm(this, "CdsTitulos");
}

// Defaulted here, where TbkTitulo is a complete type, as unique_ptr needs in order to delete it.
TFrmGera_Boleto::~TFrmGera_Boleto() = default;

void TFrmGera_Boleto::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so each set needs its restore; the guard covers the early
    // returns and exceptions as well.
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // Results and file names belong to one run; showing the form again must not mix them with the
    // last one's.
    Resultados.clear();
    m_arquivos.clear();
    const int modo = Tag(this);

    bkTitulo1->Logo = fLogoBoleto();
    // With an empty Hint the search is skipped and the rows already in CdsTitulos are used.
    if (const QString parametros = Hint(this); !parametros.isEmpty()) {
        ParametrosBoleto p;
        if (!fLeParametrosBoleto(parametros, p))
            MsgBoxAbort(QStringLiteral("Parâmetros do boleto inválidos: ") + parametros);
        Params filtro;
        filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, p.iEmpresa);
        filtro.add(QStringLiteral("ID_Titulo"), FieldType::Integer, p.iTitulo);
        filtro.add(QStringLiteral("Parcela"), FieldType::Integer, p.iParcela);
        CdsTitulos->Close();
        CdsTitulos->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(filtro, 9).decode());
    }
    if (!CdsTitulos->Active() || CdsTitulos->IsEmpty())
        return;
    CdsTitulos->First();

    QStringList corpo;
    QString copia;
    // Body and copy address are taken once, before the loop, so each message of the run carries
    // the Nome_Cedente of the first row.
    if (modo == mbEmail) {
        corpo = fCorpoEmailBoleto(textoLinha(CdsTitulos, "Nome_Cedente"));
        copia = fValorCampo(DM1->CdsCfgConn, "Login_SMTP").toString().trimmed();
    }
    // The printer is asked for once for the whole run. The wait cursor is lifted while the dialog
    // is open, and any answer but OK ends the run before a slip is made.
    if (modo == mbImprimir) {
        TFrmPrintSetup escolha(this);
        QApplication::restoreOverrideCursor();
        const int resposta = ShowModal(&escolha);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (resposta != mrOk)
            return;
        bkTitulo1->Tag = escolha.CmbImpressoras->currentIndex();
    }

    const int total = CdsTitulos->RecordCount();
    while (!CdsTitulos->Eof()) {
        ResultadoBoleto r;
        // The identification is filled before the try, so a failed slip can still be named in the
        // summary.
        r.sDocumento = textoLinha(CdsTitulos, "Nro_Docto") + QLatin1Char('-') + textoLinha(CdsTitulos, "Parcela");
        r.sSacado = textoLinha(CdsTitulos, "Nome_Sacado");
        try {
            r.sArquivo = pExecutaBoleto(modo, corpo, copia, r.sDocumento);
        } catch (const AbortException&) {
            r.sErro = QStringLiteral("interrompido.");
        } catch (const std::exception& e) {
            const auto* erro = dynamic_cast<const Exception*>(&e);
            // A server's refusal without its markers, as every server message is shown.
            r.sErro = fTextoDoErro(erro ? erro->message() : QString::fromUtf8(e.what()));
        }
        Resultados << r;
        // Failed rows count too: with three rows the calls are 1, 2 and 3 of 3, whatever their
        // outcome.
        if (OnProgresso)
            OnProgresso(int(Resultados.size()), total);
        // Outside the try, so a row that failed is also left behind and the loop can end.
        CdsTitulos->Next();
    }

    const QString resumo = fResumoBoletos(modo, Resultados);
    if (resumo.isEmpty())
        return;
    bool falhou = false;
    for (const ResultadoBoleto& r : Resultados)
        falhou = falhou || !r.sErro.isEmpty();
    QApplication::restoreOverrideCursor();
    // Puts the wait cursor back after the message, so that the first guard, which runs later, has
    // one to restore.
    const auto deNovo = qScopeGuard([] { QApplication::setOverrideCursor(Qt::WaitCursor); });
    if (falhou)
        ShowMessage({QStringLiteral("Atenção !"), resumo, MsgIcon::Warning});
    else
        MsgBox(resumo);
}

// The slip of the current row; saving as PDF, the file written.
QString TFrmGera_Boleto::pExecutaBoleto(int iModo, const QStringList& Corpo, const QString& sCopia,
                                        const QString& sDocumento)
{
    TbkTitulo& t = *bkTitulo1;
    pPreencheTituloBoleto(t, [this](const char* sCampo) { return fValorCampo(CdsTitulos, sCampo); });
    switch (iModo) {
    case mbVisualizar:
        Visualizar(t);
        break;
    case mbImprimir:
        Imprimir(t);
        break;
    case mbEmail:
        // The copy is added only beside a payer's address, never as the sole recipient. It changes
        // the shared title, so the fill above must set the address anew for each row, or copies
        // would pile up.
        if (!sCopia.isEmpty() && !t.Sacado.Endereco.EMail.isEmpty())
            t.Sacado.Endereco.EMail += QLatin1Char(';') + sCopia;
        EnviarPorEMail(t, QStringLiteral("Boleto Bancário"), Corpo);
        break;
    case mbPdf: {
        // The first name depends only on payer, payer's number and due date, so two slips of one
        // payer due the same day would share it; the document and the run's names are passed along
        // to tell them apart.
        const QString arquivo = fArquivoPdfUnico(
            fArquivoPdfBoleto(fPastaPrograma(), t.Sacado.Nome, t.Sacado.NumeroCPFCGC, t.DataVencimento), sDocumento,
            m_arquivos);
        // mkpath also succeeds when the folder already exists. The exception ends only this slip:
        // FormShow stores its text as the row's error.
        if (!QDir().mkpath(QFileInfo(arquivo).absolutePath()))
            throw Exception(QStringLiteral("Não foi possível criar a pasta %1. Verifique se há espaço em disco e "
                                           "permissão de escrita na pasta do programa.")
                                .arg(QDir::toNativeSeparators(QFileInfo(arquivo).absolutePath())));
        GerarPDF(t, arquivo);
        return arquivo;
    }
    default:
        break;
    }
    // Modes that write no file return an empty path, so sArquivo is filled only for a PDF that was
    // generated without an exception.
    return {};
}

} // namespace vemo
