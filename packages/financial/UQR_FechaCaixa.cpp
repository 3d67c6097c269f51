/*
 * Prints the reception's cash closing of one company for one day, with issued and cancelled
 * receipts in separate sections. The constructor builds the bands and their handlers;
 * QuickRep1BeforePrint later takes company and day from the form's Hint, opens CdsFechaCaixa
 * through its remote provider and reads it once from end to end to work out the section totals.
 * The report then walks the same rows, grouped by situation and then by receipt, with a detail
 * line for each. Amounts are held as whole cents in between and become decimals again only when
 * formatted. A failed load sets m_bFalhou, which keeps later runs from printing.
 */
#include "UQR_FechaCaixa.h"

#include "UPacotesFinanceiros.h"
#include "UReciboPagamentoRegras.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// Also the right edge of the fixed columns, as in 610 + 108 = 718 for the amounts, so those
// offsets have to follow any change.
constexpr double kLargura = 718;

// Turns cents back into a decimal amount just for display: 12345 becomes 123.45.
QString moeda(qint64 centavos)
{
    return fMoedaFinanceiro(double(centavos) / 100.0);
}

// Reads an amount as whole cents, so that sums and differences stay exact. A column the dataset
// lacks and a null value both count as zero.
qint64 centavos(ClientDataSet* c, const char* campo)
{
    const Field* f = c->FindField(QString::fromLatin1(campo));
    if (!f || f->IsNull())
        return 0;
    const qint64 raw = f->AsCurrency().raw();
    // The raw value counts ten-thousandths, so dividing by 100 gives cents, with halves rounded
    // away from zero. Raw 12350 gives 12400 / 100 = 124 and raw 12349 gives 123; negatives are
    // flipped first, so -12350 gives -124 and not -123, as integer division cuts toward zero.
    return raw >= 0 ? (raw + 50) / 100 : -((-raw + 50) / 100);
}

} // namespace

// Needs DM1 to exist already, because its connection is read here. Handlers capture only this and
// reach the labels through members, so they may name labels that are created further down.
TQRFrm_FechaCaixa::TQRFrm_FechaCaixa()
{
    setObjectName(QStringLiteral("QRFrm_FechaCaixa"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Fechamento do Caixa da Recepção");
    SetCaption(sTitulo);
    m_comercial = new remote::RemoteProviderConnection(DM1->SQLConn, QStringLiteral("TDMComercial"), this);
    CdsFechaCaixa = fNovoCdsFicha(this, "CdsFechaCaixa");
    CdsFechaCaixa->SetRemoteServer(m_comercial);
    CdsFechaCaixa->SetProviderName(QStringLiteral("DspFecha_Caixa"));
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsFechaCaixa);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;
    QuickRep1->BeforePrint = [this](Report& r, bool& imprime) { QuickRep1BeforePrint(r, imprime); };

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 120);
    {
        // The helper creates the letterhead labels empty; they are kept in members because
        // pLetreiroFinanceiro fills them during the load.
        const LetreiroFinanceiro l = fCabecalhoFinanceiro(cab, 420, 570, 4, 60, 88);
        imgLogo = l.logo;
        QRLbNome_Empresa = l.nome;
        QRLbEndereco_Empresa = l.endereco;
    }
    fRotuloFinanceiro(cab, QStringLiteral("QRLbTitulo"), 0, 90, 500, QStringLiteral("FECHAMENTO DO CAIXA DA RECEPÇÃO"),
           fFonteFinanceiro(12, true));
    fRotuloFinanceiro(cab, QString(), 520, 92, 90, QStringLiteral("Fechamento:"), fFonteFinanceiro(10, true));
    QRLbFechamento = fRotuloFinanceiro(cab, QStringLiteral("QRLbFechamento"), 610, 92, 108, {}, fFonteFinanceiro(10, true));
    cab->Add<ReportShape>(QString(), 0, 114, kLargura, 1)->SetShape(ShapeType::HorLine);

    // Issued receipts, then the cancelled ones, each a section of its own.
    QRGroupStatus = QuickRep1->AddGroup(QStringLiteral("QRGroupStatus"), QString(), 24);
    // The key changes only between issued and cancelled, so the rows must arrive with each kind
    // together; mixed rows would open a section again and repeat its total.
    QRGroupStatus->KeyFunction = [this] { return QVariant(fCanceladoAtual()); };
    QRLbTipo = fRotuloFinanceiro(QRGroupStatus, QStringLiteral("QRLbTipo"), 0, 4, 400, {}, fFonteFinanceiro(11, true));
    QRGroupStatus->BeforePrint = [this](Band& b, bool&) {
        const bool cancelado = fCanceladoAtual();
        QRLbTipo->SetCaption(cancelado ? QStringLiteral("Recibos Cancelados") : QStringLiteral("Recibos"));
        // Issued receipts come without a heading, as the band shrinks to nothing for them; only
        // the cancelled section shows its title.
        b.SetHeight(cancelado ? 24 : 0);
    };
    // Added after the situation group and so nested inside it: one block for each receipt, broken
    // on ID_Recibo.
    QRGroup1 = QuickRep1->AddGroup(QStringLiteral("QRGroup1"), QStringLiteral("ID_Recibo"), 64);
    fRotuloFinanceiro(QRGroup1, QString(), 0, 4, 60, QStringLiteral("Recibo"), fFonteFinanceiro(9, true));
    QRLbRecibo = fRotuloFinanceiro(QRGroup1, QStringLiteral("QRLbRecibo"), 60, 4, 100, {}, fFonteFinanceiro(9, true));
    fRotuloFinanceiro(QRGroup1, QString(), 170, 4, 60, QStringLiteral("Empresa"), fFonteFinanceiro(9, true));
    QRLbCliente = fRotuloFinanceiro(QRGroup1, QStringLiteral("QRLbCliente"), 230, 4, 488, {}, fFonteFinanceiro(9));
    fRotuloFinanceiro(QRGroup1, QString(), 170, 22, 80, QStringLiteral("Funcionário"), fFonteFinanceiro(9, true));
    QRLbFuncionario = fRotuloFinanceiro(QRGroup1, QStringLiteral("QRLbFuncionario"), 250, 22, 468, {}, fFonteFinanceiro(9));
    // The column headings here and the detail labels further down use the same offsets and widths,
    // which keeps values under their titles.
    const double xs[] = {0, 60, 330, 420, 500, 610};
    const double ws[] = {60, 270, 90, 80, 110, 108};
    const char* titulos[] = {"ID", "Exame", "Data do Exame", "Atendimento", "Exame Médico", "Valor"};
    for (int i = 0; i < 6; ++i)
        fRotuloFinanceiro(QRGroup1, QString(), xs[i], 44, ws[i], QString::fromUtf8(titulos[i]), fFonteFinanceiro(8, true),
               i == 5 ? Qt::AlignRight : Qt::AlignLeft);
    // Fills this heading and also the labels of the receipt's footer, QRBand1, from the receipt's
    // first row. The footer has no handler of its own, so its captions depend on this one having
    // run.
    QRGroup1->BeforePrint = [this](Band&, bool&) {
        ClientDataSet* c = CdsFechaCaixa;
        if (!c->Active() || c->IsEmpty())
            return;
        QRLbRecibo->SetCaption(fNumeroReciboCaixa(fValorFicha(c, QStringLiteral("ID_Recibo")).toInt()));
        QRLbCliente->SetCaption(fNomeClienteRecibo(
            fValorFicha(c, QStringLiteral("Nome_Cliente")), fValorFicha(c, QStringLiteral("ID_Local")).toInt(),
            fValorFicha(c, QStringLiteral("Nome_Local")), fValorFicha(c, QStringLiteral("localAmb")).toInt()));
        QRLbFuncionario->SetCaption(fValorFicha(c, QStringLiteral("Nome_Funcionario")));
        const ReciboFechamento r = fReciboAtual();
        // Exam total and taxes appear only for a receipt with an invoice. Otherwise they are set
        // to empty text, since the labels are reused and would still show the previous receipt's
        // amounts.
        QRLbTotalExames->SetCaption(r.bNF ? QStringLiteral("Valor Total Exames: ") + moeda(r.iTotal) : QString());
        QRLbImpostos->SetCaption(r.bNF ? QStringLiteral("Valor dos Impostos: ") + moeda(fImpostosReciboFechamento(r))
                                       : QString());
        QRLbVlrRecibo->SetCaption(QStringLiteral("Valor do Recibo: ") + moeda(fValorReciboFechamento(r)));
    };

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 16);
    for (int i = 0; i < 6; ++i)
        QRLbDetalhe[i] = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbDetalhe%1").arg(i), xs[i], 0, ws[i], {}, fFonteFinanceiro(8),
                                i == 5 ? Qt::AlignRight : Qt::AlignLeft);
    detalhe->BeforePrint = [this](Band&, bool&) {
        ClientDataSet* c = CdsFechaCaixa;
        if (!c->Active() || c->IsEmpty())
            return;
        QRLbDetalhe[0]->SetCaption(fNumeroReciboCaixa(fValorFicha(c, QStringLiteral("ID_Recibo")).toInt()));
        QRLbDetalhe[1]->SetCaption(fValorFicha(c, QStringLiteral("Dsc_Exame")));
        QRLbDetalhe[2]->SetCaption(fDataFicha(c, QStringLiteral("Dta_Exame")));
        QRLbDetalhe[3]->SetCaption(fValorFicha(c, QStringLiteral("ID_Atendimento")));
        QRLbDetalhe[4]->SetCaption(fValorFicha(c, QStringLiteral("Dsc_TipoExame")));
        QRLbDetalhe[5]->SetCaption(moeda(centavos(c, "Vlr_Exame")));
    };

    QRBand1 = QRGroup1->AddFooter(QStringLiteral("QRBand1"), 24);
    QRBand1->Add<ReportShape>(QString(), 360, 1, 358, 1)->SetShape(ShapeType::HorLine);
    QRLbTotalExames = fRotuloFinanceiro(QRBand1, QStringLiteral("QRLbTotalExames"), 0, 4, 230, {}, fFonteFinanceiro(8), Qt::AlignRight);
    QRLbImpostos = fRotuloFinanceiro(QRBand1, QStringLiteral("QRLbImpostos"), 240, 4, 230, {}, fFonteFinanceiro(8), Qt::AlignRight);
    QRLbVlrRecibo = fRotuloFinanceiro(QRBand1, QStringLiteral("QRLbVlrRecibo"), 478, 4, 240, {}, fFonteFinanceiro(8, true), Qt::AlignRight);

    QRBand2 = QRGroupStatus->AddFooter(QStringLiteral("QRBand2"), 30);
    QRBand2->Add<ReportShape>(QString(), 0, 2, kLargura, 1)->SetShape(ShapeType::HorLine);
    QRLbQtdeTitulo = fRotuloFinanceiro(QRBand2, QStringLiteral("QRLbQtdeTitulo"), 0, 8, 220, {}, fFonteFinanceiro(9, true));
    QRLbQtde = fRotuloFinanceiro(QRBand2, QStringLiteral("QRLbQtde"), 220, 8, 60, {}, fFonteFinanceiro(9, true));
    QRLbValorTitulo = fRotuloFinanceiro(QRBand2, QStringLiteral("QRLbValorTitulo"), 330, 8, 260, {}, fFonteFinanceiro(9, true), Qt::AlignRight);
    QRLbValor = fRotuloFinanceiro(QRBand2, QStringLiteral("QRLbValor"), 590, 8, 128, {}, fFonteFinanceiro(9, true), Qt::AlignRight);
    // The footer prints after the section's last row, which tells the
    // section.
    QRBand2->BeforePrint = [this](Band&, bool&) {
        const bool cancelado = fCanceladoAtual();
        // The totals were worked out for the whole day during the load, not added up while
        // printing, so this only picks the set for the section being closed.
        const TotalFechamento& t = cancelado ? m_totais.cancelados : m_totais.emitidos;
        QRLbQtdeTitulo->SetCaption(cancelado ? QStringLiteral("Total de Recibos Cancelados:")
                                             : QStringLiteral("Total de Recibos:"));
        QRLbValorTitulo->SetCaption(cancelado ? QStringLiteral("Valor Total de Recibos Cancelados:")
                                              : QStringLiteral("Valor Total do Caixa:"));
        QRLbQtde->SetCaption(QString::number(t.iQtde));
        QRLbValor->SetCaption(moeda(t.iValor));
    };

    QRLbContato_Empresa = fRodapeFinanceiro(*this, QuickRep1, kLargura);
}

void TQRFrm_FechaCaixa::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// Any Situacao other than zero counts as cancelled. A closed or empty dataset answers false, which
// lets the band handlers ask without checking first.
bool TQRFrm_FechaCaixa::fCanceladoAtual() const
{
    return CdsFechaCaixa->Active() && !CdsFechaCaixa->IsEmpty()
           && fValorFicha(CdsFechaCaixa, QStringLiteral("Situacao")).toInt() != 0;
}

// Gathers the current row into the structure the receipt rules work on, without moving the cursor.
// It does not test for an empty dataset, so callers must stand on a row.
ReciboFechamento TQRFrm_FechaCaixa::fReciboAtual() const
{
    ClientDataSet* c = CdsFechaCaixa;
    ReciboFechamento r;
    r.iID_Recibo = fValorFicha(c, QStringLiteral("ID_Recibo")).toInt();
    r.iSituacao = fValorFicha(c, QStringLiteral("Situacao")).toInt();
    r.iTotal = centavos(c, "Vlr_Total");
    r.iLiquido = centavos(c, "Vlr_Liquido");
    // An empty ID_NF converts to 0 and means no invoice; numbers from 1 up mean there is one.
    r.bNF = fValorFicha(c, QStringLiteral("ID_NF")).toInt() >= 1;
    r.iISS = centavos(c, "Vlr_ISS");
    r.iIR = centavos(c, "Vlr_IR");
    r.iINSS = centavos(c, "Vlr_INSS");
    r.iPIS = centavos(c, "Vlr_PIS");
    r.iCofins = centavos(c, "Vlr_Cofins");
    r.iCSLL = centavos(c, "Vlr_CSLL");
    // The tax amounts above are copied whatever these flags say, and the flags travel beside them
    // for the rules to apply. PIS, Cofins and CSLL have separate amounts but share one flag.
    r.bDeducaoISS = fValorFicha(c, QStringLiteral("Deducao_ISS")).toInt() != 0;
    r.bDeducaoIR = fValorFicha(c, QStringLiteral("Deducao_IR")).toInt() != 0;
    r.bDeducaoINSS = fValorFicha(c, QStringLiteral("Deducao_INSS")).toInt() != 0;
    r.bDeducaoPCC = fValorFicha(c, QStringLiteral("Deducao_PCC")).toInt() != 0;
    return r;
}

void TQRFrm_FechaCaixa::QuickRep1BeforePrint(Report& r, bool& bImprime)
{
    if (m_bFalhou) {
        bImprime = false;
        return;
    }
    // True at first, false while the load runs and true again as its last step, so an exception
    // anywhere in between leaves it false. A load callback that is not run is not taken for a
    // failure.
    bool carregou = true;
    pCarregaDados(r, CdsFechaCaixa, [this, &carregou] {
        carregou = false;
        const QStringList partes = Hint(this).split(u';');
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 1);
        const QDate dia = QDate::fromString(partes.value(1).trimmed(), QStringLiteral("dd/MM/yyyy"));
        // A missing second part reads as empty text and gives an invalid date, so a Hint that is
        // too short is refused here, before the server is asked.
        if (!p || !dia.isValid())
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        QRLbFechamento->SetCaption(dia.toString(QStringLiteral("dd/MM/yyyy")));
        CdsFechaCaixa->Close();
        // The parameter list is fetched from the provider only while it is empty; a later load
        // reuses it and just replaces the two values. It has to be there before ParamByName.
        if (CdsFechaCaixa->params().isEmpty())
            CdsFechaCaixa->FetchParams();
        CdsFechaCaixa->ParamByName(QStringLiteral("ID_Empresa")).value = (*p)[0];
        CdsFechaCaixa->ParamByName(QStringLiteral("Dta_Cad")).value = dia;
        CdsFechaCaixa->Open();
        // Adds one entry per row, so a receipt with three exams enters the list three times with
        // the same iID_Recibo; the number goes along so that fTotaisFechamento can tell receipts
        // from rows.
        QList<ReciboFechamento> recibos;
        for (CdsFechaCaixa->First(); !CdsFechaCaixa->Eof(); CdsFechaCaixa->Next())
            recibos.append(fReciboAtual());
        // The loop leaves the cursor past the last row, and the report needs to begin at the
        // first.
        CdsFechaCaixa->First();
        m_totais = fTotaisFechamento(recibos);
        // The letterhead belongs to the load too, so an exception here stops the report even
        // though the receipts were read.
        pLetreiroFinanceiro(CdsEmpresa, (*p)[0], QRLbNome_Empresa, QRLbEndereco_Empresa,
                            QRLbContato_Empresa, imgLogo);
        carregou = true;
    });
    if (!carregou) {
        // Remembered for the life of the form: the next run stops at the check at the top. Closing
        // the dataset drops any rows that did arrive.
        m_bFalhou = true;
        CdsFechaCaixa->Close();
        bImprime = false;
    }
}

VEMO_REGISTER_CLASS(TQRFrm_FechaCaixa);

} // namespace vemo::packs

#include "moc_UQR_FechaCaixa.cpp"
