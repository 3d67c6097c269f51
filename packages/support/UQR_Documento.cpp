/*
 * Gives document report forms their common ground: loading data once over several report passes,
 * numbering pages and drawing the letterhead. The loading methods take the page total from the
 * report's Tag into m_totalPaginas, which the page-number print event reads later, so a loader has
 * to run before the pages print. The free functions build header texts and fetch logos and
 * signatures; the letterhead queries go through DM1, which the form's constructor sets.
 */
#include "UQR_Documento.h"

#include "UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextControl.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QImage>

namespace vemo::packs {

TQRFrm_Documento::TQRFrm_Documento(bool bSomenteSemDM, QWidget* parent) : PackageForm(parent)
{
    if (!bSomenteSemDM || !DM1)
        DM1 = new TDM1(this);
}

void TQRFrm_Documento::pCarregaDados(ReportBase& report, ClientDataSet* principal,
                                     const std::function<void()>& carrega, const QString& sErro)
{
    // Read before the early return, because the pass that brings the total finds the dataset
    // already open. Pass one sees Tag 0 and loads; with Tag 5 on pass two, m_totalPaginas becomes
    // 5 and the loading is skipped.
    if (Tag(&report) > 0)
        m_totalPaginas = Tag(&report);
    if (principal && principal->Active())
        return;
    try {
        carrega();
    } catch (const AbortException&) {
        // Passed on without a dialog, so that a loading that already told the user why does not
        // bring up a second message.
        throw;
    } catch (const std::exception&) {
        // The user reads why (the server's refusal names what is missing),
        // and the report stops: no empty preview, print or file.
        MessageRequest caixa;
        caixa.plainDialog = true;
        caixa.text = sErro + QStringLiteral(":\n") + ExceptionMessage(std::current_exception());
        ShowMessage(caixa);
        Abort();
    }
}

void TQRFrm_Documento::pCarregaSemGuarda(ReportBase& report, ClientDataSet* principal,
                                         const std::function<void()>& carrega)
{
    if (Tag(&report) > 0)
        m_totalPaginas = Tag(&report);
    // A null principal does not stop the method here, so the loading then runs on every pass.
    if (principal && principal->Active())
        return;
    carrega();
}

void TQRFrm_Documento::pPreencheCabecalhoRodape(Report& report, int iID_Impressao, int iID_Empresa,
                                                EstiloCabecalho Estilo)
{
    if (m_cabecalho)
        return;
    // Set before the drawing, so a letterhead that is missing or fails is not tried again on later
    // passes.
    m_cabecalho = true;
    pCabecalhoRodapePacote(report, iID_Impressao, iID_Empresa, {}, Estilo);
}

int TQRFrm_Documento::Variante() const
{
    return Tag(this);
}

ClientDataSet* TQRFrm_Documento::DadosVariante(ClientDataSet* Registro, ClientDataSet* Convocacao,
                                               ClientDataSet* Agendamento) const
{
    switch (Variante()) {
    case vdConvocacao:
        return Convocacao;
    case vdAgendamento:
        return Agendamento;
    default:
        return Registro;
    }
}

void TQRFrm_Documento::QRSysDataNro_PaginaPrint(TextControl&, QString& texto)
{
    // texto arrives holding the page number: "3" with a total of 12 becomes "Página 3 de 12".
    texto = QStringLiteral("Página ") + texto + QStringLiteral(" de ") + QString::number(m_totalPaginas);
}

void TQRFrm_Documento::QRSysDataNro_PaginaPrintPag(TextControl&, QString& texto)
{
    texto = QStringLiteral("Pág. ") + texto;
}

ReportSysData* TQRFrm_Documento::pCriaNroPaginaFicha(Band* Banda, double x, double y, double w)
{
    ReportSysData* s = pCriaNroPagina(Banda, x, y, w);
    // Replaces the handler pCriaNroPagina has just installed, so the total is left out; the font
    // stays at the default 8 points.
    s->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrintPag(c, t); };
    return s;
}

ReportSysData* TQRFrm_Documento::pCriaNroPagina(Band* Banda, double x, double y, double w, double dPontos)
{
    auto* s = Banda->Add<ReportSysData>(QStringLiteral("QRSysDataNro_Pagina"), x, y, w, 14);
    s->SetData(SysDataKind::PageNumber);
    s->SetAlignment(Qt::AlignRight);
    s->SetFont(ReportFont(QStringLiteral("Arial"), dPontos));
    // The handler captures the form, so the form must outlive the printing of this control.
    s->OnPrint = [this](TextControl& c, QString& t) { QRSysDataNro_PaginaPrint(c, t); };
    return s;
}

void TQRFrm_Documento::QuickRep1ApplyPrinterSettings(ReportBase& report, bool&)
{
    // m_totalPaginas keeps its last value, since the loaders take a Tag only above 0.
    SetTag(&report, 0);
}

std::optional<QList<qint64>> fParametrosInteiros(const QString& sHint, int iCampos)
{
    QList<qint64> valores;
    int posicao = 1;
    for (int i = 0; i < iCampos; ++i) {
        QString valor;
        const int antes = posicao;
        pLerSQL_Where(posicao, valor, sHint);
        bool ok = false;
        const qint64 n = valor.trimmed().toLongLong(&ok);
        // An unmoved position is taken as the end of the string. For "1;25;" with iCampos 3, the
        // third round returns nothing at all, not the two values already read. Fields past iCampos
        // are ignored.
        if (posicao == antes || !ok)
            return std::nullopt;
        valores << n;
    }
    return valores;
}

bool fSemResultado(const QObject* QRLbFicha)
{
    return Tag(QRLbFicha) != 0;
}

QString fEnderecoCabecalho(ClientDataSet* Cds)
{
    const auto valor = [Cds](const char* nome) { return Cds->FieldByName(QLatin1String(nome))->AsString(); };
    QString s = fPreechTipoEndereco(valor("TIPO_END"), valor("ENDERECO"), valor("END_NRO"), valor("COMPLEMENTO"));
    // Each separator comes with its part, so gaps leave no stray dash: BAIRRO "Centro", an empty
    // MUNICIPIO and UF "SP" add " - Centro - SP".
    for (const char* nome : {"BAIRRO", "MUNICIPIO", "UF"})
        if (!valor(nome).isEmpty())
            s += QStringLiteral(" - ") + valor(nome);
    if (!valor("CEP").isEmpty())
        s += QStringLiteral(" - CEP: ") + Cds->FieldByName(QStringLiteral("CEP"))->DisplayText();
    return s;
}

QString fContatoCabecalho(ClientDataSet* Cds)
{
    QString s;
    Field* fone = Cds->FieldByName(QStringLiteral("FONE1"));
    if (!fone->AsString().isEmpty())
        s = QStringLiteral("Tel: ") + fone->DisplayText();
    const QString email = Cds->FieldByName(QStringLiteral("EMAIL"))->AsString();
    const QString site = Cds->FieldByName(QStringLiteral("SITE"))->AsString();
    if (!email.isEmpty())
        s += QStringLiteral(" - Email: ") + email;
    if (!site.isEmpty())
        s += QStringLiteral(" - Site: ") + site;
    return s;
}

bool pLogoPrestador(int iID_Prestador, const QString& sLogotipop, ReportImage* Imagem)
{
    // The flag is compared as text, so an empty one is not "0" and downloads nothing.
    if (sLogotipop != QLatin1String("0"))
        return false;
    return fExcDownLoadJpgServer(QStringLiteral("Documentos\\IMG"),
                                 QStringLiteral("LogoTipo") + QString::number(iID_Prestador) + QStringLiteral(".jpg"),
                                 Imagem);
}

bool pLogoCliente(int iID_Cliente, const QString& sLogotipop, ReportImage* Imagem)
{
    if (sLogotipop != QLatin1String("0"))
        return false;
    return fExcDownLoadJpgServer(QStringLiteral("Documentos\\ID_CLI") + QString::number(iID_Cliente),
                                 QStringLiteral("LogoTipoP.jpg"), Imagem);
}

QString fRotuloCliente(const QString& sCliente, const QString& sAmbiente, const QString& sSeparador)
{
    // With client "Matriz", environment "Sala 2" and separator " / " the result is "Empresa /
    // Sede: Matriz / Local Avaliado: Sala 2".
    if (sAmbiente.isEmpty())
        return sCliente;
    return QStringLiteral("Empresa / Sede: ") + sCliente + sSeparador + QStringLiteral("Local Avaliado: ") + sAmbiente;
}

bool pAssinatura(ClientDataSet* Cds, const QString& sFlagCliente, ReportImage* Imagem)
{
    // Cleared first, so that when a test below fails or the bytes are no readable image, the
    // signature of an earlier row does not stay under another professional's name.
    Imagem->Clear();
    const QByteArray bytes = Cds->FieldByName(QStringLiteral("Img_Assinatura"))->AsBytes();
    if (sFlagCliente != QLatin1String("0")
        || Cds->FieldByName(QStringLiteral("Assinatura"))->AsString() != QLatin1String("0") || bytes.isEmpty())
        return false;
    QImage imagem;
    if (!imagem.loadFromData(bytes))
        return false;
    Imagem->SetPicture(imagem);
    return true;
}

FonteCabecalho fFonteCabecalhoPacote()
{
    FonteCabecalho f;
    // DM1 is read when the query runs, not when the source is built, so it must be set by then.
    f.Consulta = [](ClientDataSet* cds, const QString& sql) { DM1->pRetornaDataSetServer(cds, sql); };
    f.Imagem = [](const QString& pasta, const QString& arquivo, QImage& imagem) {
        return fExcDownLoadJpgServer(pasta, arquivo, imagem);
    };
    return f;
}

bool pCabecalhoRodapePacote(Report& Relatorio, int iID_Impressao, int iID_Empresa, const QString& sTitulo,
                            EstiloCabecalho Estilo)
{
    LayoutImpressao layout;
    EmpresaCabecalho empresa;
    pCarregaCabecalho(fFonteCabecalhoPacote(), iID_Impressao, iID_Empresa, layout, empresa);
    // A layout that does not exist shows up only here, as the false returned by the drawing.
    return pDesenhaCabecalhoRodape(Relatorio, layout, empresa, sTitulo, Estilo);
}

} // namespace vemo::packs

#include "moc_UQR_Documento.cpp"
