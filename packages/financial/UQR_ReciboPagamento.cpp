#include "UQR_ReciboPagamento.h"

#include "UReciboPagamentoRegras.h"

#include "packages/support/UExtenso_Packs.h"
#include "UPacotesFinanceiros.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/TagHint.h"

#include <QTextEdit>

namespace vemo::packs {

namespace {

// The instalment with its title's client and, when the title names one, the
// client site; bound as :ID_Titulo and :Parcela.
const char* const kSQLReciboPagamento =
    "SELECT T.ID_Empresa, T.ID_Pessoa AS ID_Cliente, COALESCE(C.Tipo_Pessoa, 1) AS Tipo_Pessoa,"
    " C.Nome AS Nome_Cliente, C.Fantasia, C.Nro_Docto AS CNPJ, C.Tipo_End, C.Endereco, C.End_Nro, C.Complemento,"
    " C.Bairro, C.Cep, C.UF, M.Nome AS Municipio, COALESCE(T.ID_Local, 0) AS ID_Local, CLS.Descricao AS Nome_Local,"
    " CLSA.Nro_Docto AS SCNPJ, CLSA.Tipo_End AS STipo_End, CLSA.Endereco AS SEndereco, CLSA.End_Nro AS SEnd_Nro,"
    " CLSA.Complemento AS SComplemento, CLSA.Bairro AS SBairro, CLSA.Cep AS SCep, CLSA.UF AS SUF,"
    " MS.Nome AS SMunicipio, 'Parcela: ' || TP.Parcela AS Parcela, T.Nro_Docto, TP.Vlr_Parcela AS Vlr_TotalPedido,"
    " COALESCE(TP.Dta_Baixa, TP.Dta_Cad) AS Dta_Cad"
    " FROM Titulos T INNER JOIN Tit_Parcelas TP ON T.ID_Titulo = TP.ID_Titulo AND TP.Parcela = :Parcela"
    " INNER JOIN Pessoas C ON C.ID_Pessoa = T.ID_Pessoa"
    " LEFT JOIN Municipios M ON M.Cod_Municipio = C.Cod_Municipio"
    " LEFT JOIN Cli_Lotacoes CLS ON CLS.ID_Lotacao = T.ID_Local"
    " LEFT JOIN Cli_LotaSub CLSA ON CLSA.ID_Lotacao = T.ID_Local"
    " LEFT JOIN Municipios MS ON MS.Cod_Municipio = CLSA.Cod_Municipio"
    " WHERE T.ID_Titulo = :ID_Titulo";

constexpr double kLargura = 718;

} // namespace

TQRFrm_ReciboPagamento::TQRFrm_ReciboPagamento()
{
    setObjectName(QStringLiteral("QRFrm_ReciboPagamento"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Recibo do Caixa");
    SetCaption(sTitulo);
    CdsReciboPagamento = fNovoCdsFicha(this, "CdsReciboPagamento");
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->hide();

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsReciboPagamento);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 96);
    imgLogo = cab->Add<ReportImage>(QStringLiteral("imgLogo"), 0, 0, 127, 83);
    imgLogo->SetStretch(true);
    imgLogo->SetKeepAspect(true);
    QRLbNome_Empresa = fRotuloFinanceiro(cab, QStringLiteral("QRLbNome_Empresa"), 140, 4, 578, {}, fFonteFinanceiro(14, true));
    QRLbNome_Empresa->SetHeight(24);
    QRLbEndereco_Empresa = fRotuloFinanceiro(cab, QStringLiteral("QRLbEndereco_Empresa"), 140, 30, 578, {}, fFonteFinanceiro(9));
    QRLbEndereco_Empresa->SetWordWrap(true);
    QRLbEndereco_Empresa->SetHeight(30);
    fRotuloFinanceiro(cab, QString(), 140, 66, 50, QStringLiteral("Emissão:"), fFonteFinanceiro(8, true));
    auto* emissao = cab->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao"), 190, 66, 200, 14);
    emissao->SetData(SysDataKind::DateTime);
    emissao->SetFont(fFonteFinanceiro(8));
    cab->Add<ReportShape>(QString(), 0, 88, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 150);
    fRotuloFinanceiro(titulo, QStringLiteral("QRLbTitulo"), 0, 8, kLargura, QStringLiteral("RECIBO"), fFonteFinanceiro(14, true), Qt::AlignHCenter)
        ->SetHeight(24);
    fRotuloFinanceiro(titulo, QString(), 0, 44, 70, QStringLiteral("Empresa:"), fFonteFinanceiro(9, true));
    QRLbNome_Cliente = fRotuloFinanceiro(titulo, QStringLiteral("QRLbNome_Cliente"), 70, 44, 648, {}, fFonteFinanceiro(9));
    QRLbDocumento = fRotuloFinanceiro(titulo, QStringLiteral("QRLbDocumento"), 0, 64, 360, {}, fFonteFinanceiro(9));
    QRLbFantasia = fRotuloFinanceiro(titulo, QStringLiteral("QRLbFantasia"), 360, 64, 358, {}, fFonteFinanceiro(9));
    fRotuloFinanceiro(titulo, QString(), 0, 84, 70, QStringLiteral("Endereço:"), fFonteFinanceiro(9, true));
    QRLbEndereco = fRotuloFinanceiro(titulo, QStringLiteral("QRLbEndereco"), 70, 84, 648, {}, fFonteFinanceiro(9));
    QRLbEndereco->SetWordWrap(true);
    QRLbEndereco->SetHeight(32);
    QRLbParcela = fRotuloFinanceiro(titulo, QStringLiteral("QRLbParcela"), 0, 122, 360, {}, fFonteFinanceiro(9));
    titulo->Add<ReportShape>(QString(), 0, 144, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 300);
    fRotuloFinanceiro(resumo, QString(), 460, 6, 120, QStringLiteral("Total Geral:"), fFonteFinanceiro(10, true), Qt::AlignRight);
    QRLbTotalGeral = fRotuloFinanceiro(resumo, QStringLiteral("QRLbTotalGeral"), 590, 6, 128, {}, fFonteFinanceiro(10, true), Qt::AlignRight);
    fRotuloFinanceiro(resumo, QString(), 20, 40, 200, QStringLiteral("Recebemos:"), fFonteFinanceiro(11, true));
    QRRichText1 = resumo->Add<ReportRichText>(QStringLiteral("QRRichText1"), 20, 62, kLargura - 40, 120);
    QRRichText1->SetAutoStretch(true);
    fRotuloFinanceiro(resumo, QStringLiteral("QRLbLocalData"), 20, 200, 600, QStringLiteral(",  ____/____/____"), fFonteFinanceiro(11));
    fRotuloFinanceiro(resumo, QStringLiteral("QRLbClareza"), 20, 230, 600, QStringLiteral("Para maior clareza firmamos o presente."),
           fFonteFinanceiro(11));
    resumo->BeforePrint = [this](Band&, bool&) { pPreencheRecibo(); };

    Band* rodape = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 36);
    rodape->Add<ReportShape>(QString(), 0, 1, kLargura, 1)->SetShape(ShapeType::HorLine);
    QRLbContato_Empresa = fRotuloFinanceiro(rodape, QStringLiteral("QRLbContato_Empresa"), 0, 4, kLargura, {},
                                 ReportFont(QStringLiteral("Times New Roman"), 8), Qt::AlignHCenter);
    pCriaNroPagina(rodape, kLargura - 200, 20, 200);
}

void TQRFrm_ReciboPagamento::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_ReciboPagamento::QuickRep1BeforePrint(Report& r)
{
    pCarregaDados(r, CdsReciboPagamento, [this] {
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
        if (!p)
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        DM1->pRetornaDataSetServer(CdsReciboPagamento, QString::fromUtf8(kSQLReciboPagamento),
                                   {{QStringLiteral("ID_Titulo"), (*p)[0]}, {QStringLiteral("Parcela"), (*p)[1]}});
        if (CdsReciboPagamento->IsEmpty())
            return;
        const qint64 empresa = fValorFicha(CdsReciboPagamento, QStringLiteral("ID_Empresa")).toLongLong();
        pLetreiroFinanceiro(CdsEmpresa, empresa, QRLbNome_Empresa, QRLbEndereco_Empresa,
                            QRLbContato_Empresa, imgLogo);
    });
}

void TQRFrm_ReciboPagamento::pPreencheRecibo()
{
    ClientDataSet* c = CdsReciboPagamento;
    if (!c->Active() || c->IsEmpty())
        return;
    const int tipo = fValorFicha(c, QStringLiteral("Tipo_Pessoa")).toInt();
    const QString documento = fMascaraFicha(fValorFicha(c, QStringLiteral("CNPJ")), fMascaraDocumentoRecibo(tipo));
    const bool sublocacao = fValorFicha(c, QStringLiteral("ID_Local")).toInt() != 0;
    QRLbNome_Cliente->SetCaption(sublocacao ? fValorFicha(c, QStringLiteral("Nome_Local")) + QStringLiteral(" (Sublocação)")
                                            : fValorFicha(c, QStringLiteral("Nome_Cliente")) + QStringLiteral(" (Sede)"));
    QRLbDocumento->SetCaption(fRotuloDocumentoRecibo(tipo) + QStringLiteral(": ") + documento);
    QRLbFantasia->SetCaption(QStringLiteral("Fantasia: ") + fValorFicha(c, QStringLiteral("Fantasia")));
    QRLbEndereco->SetCaption(fEnderecoFinanceiro(c, sublocacao ? QStringLiteral("S") : QString()));
    QRLbParcela->SetCaption(fValorFicha(c, QStringLiteral("Parcela")));
    const double total = c->FieldByName(QStringLiteral("Vlr_TotalPedido"))->AsCurrency().toDouble();
    QRLbTotalGeral->SetCaption(fMoedaFinanceiro(total));
    DadosRecibo d;
    d.dData = c->FieldByName(QStringLiteral("Dta_Cad"))->AsDate();
    d.sCliente = fValorFicha(c, QStringLiteral("Nome_Cliente"));
    d.iTipoPessoa = tipo;
    d.sDocumento = documento;
    d.sTotal = fMoedaFinanceiro(total);
    d.sExtenso = fExtensoFinanceiro(total);
    d.bSublocacao = sublocacao;
    d.sLocal = fValorFicha(c, QStringLiteral("Nome_Local"));
    d.sDocumentoLocal = fMascaraFicha(fValorFicha(c, QStringLiteral("SCNPJ")), kMascaraCNPJ);
    pDeclaracaoFinanceira(fTextoRecibo(d), RichEdit1, QRRichText1);
}

VEMO_REGISTER_CLASS(TQRFrm_ReciboPagamento);

} // namespace vemo::packs

#include "moc_UQR_ReciboPagamento.cpp"
