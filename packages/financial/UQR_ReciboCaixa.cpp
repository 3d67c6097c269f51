/*
 * Lays out and prints the receipt of one cash-desk order, filled band by band from one result set.
 * The constructor builds the bands and hangs a handler on each; a run then opens the rows, fills
 * the client block with the title, one line per row with the detail, and the totals and statement
 * with the summary. The detail step leaves a flag that the summary step reads, so the summary has
 * to come after the last exam line. A failed load closes the rows and stops this and later runs of
 * the same form.
 */
#include "UQR_ReciboCaixa.h"

#include "UCaixaImpressaoRegras.h"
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
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"

#include <QTextEdit>

namespace vemo::packs {

namespace {

// Width that the rules and right-hand columns run to, for example 590 + 128 = 718 for the value
// column. The positions below are fixed numbers, so they have to be changed along with it.
constexpr double kLargura = 718;

// Reads a money column as a double. A column absent from the result and a null one both give 0.0,
// so the callers need no test of their own.
double valor(ClientDataSet* c, const char* campo)
{
    const Field* f = c->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsCurrency().toDouble() : 0.0;
}

} // namespace

// Builds the layout before any row is loaded: captions given as {} stay blank until a handler
// fills them. DM1 must already exist, because its connection is used here.
TQRFrm_ReciboCaixa::TQRFrm_ReciboCaixa()
{
    setObjectName(QStringLiteral("QRFrm_ReciboCaixa"));
    const QString sTitulo = QStringLiteral("Vemo® q5 - Recibo do Caixa");
    SetCaption(sTitulo);
    m_comercial = new remote::RemoteProviderConnection(DM1->SQLConn, QStringLiteral("TDMComercial"), this);
    CdsReciboCaixa = fNovoCdsFicha(this, "CdsReciboCaixa");
    // Only the receipt rows are tied to the server's provider; CdsEmpresa is passed to
    // pLetreiroFinanceiro at load time instead.
    CdsReciboCaixa->SetRemoteServer(m_comercial);
    CdsReciboCaixa->SetProviderName(QStringLiteral("DspRecibo_Caixa"));
    CdsEmpresa = fNovoCdsFicha(this, "CdsEmpresa");
    // Hidden editor that goes to pDeclaracaoFinanceira together with the printed rich text;
    // Declaracao() reads it back. As a child of the form it is deleted with the form.
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->hide();

    QuickRep1 = fNovoRelatorioFicha(this, sTitulo, CdsReciboCaixa);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->BeforePrint = [this](Report& r, bool& imprime) { QuickRep1BeforePrint(r, imprime); };

    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 96);
    {
        const LetreiroFinanceiro l = fCabecalhoFinanceiro(cab, 420, 570, 4, 60, 88);
        imgLogo = l.logo;
        QRLbNome_Empresa = l.nome;
        QRLbEndereco_Empresa = l.endereco;
    }
    fRotuloFinanceiro(cab, QString(), 570, 24, 60, QStringLiteral("Recibo:"), fFonteFinanceiro(10, true));
    QRLbRecibo = fRotuloFinanceiro(cab, QStringLiteral("QRLbRecibo"), 630, 24, 88, {}, fFonteFinanceiro(10, true));
    QRLbSenhaTitulo = fRotuloFinanceiro(cab, QStringLiteral("QRLbSenhaTitulo"), 570, 44, 60, QStringLiteral("S.:"), fFonteFinanceiro(10, true));
    QRLbSenha = fRotuloFinanceiro(cab, QStringLiteral("QRLbSenha"), 630, 44, 88, {}, fFonteFinanceiro(10, true));
    cab->Add<ReportShape>(QString(), 0, 88, kLargura, 1)->SetShape(ShapeType::HorLine);

    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("QRGroup1"), 178);
    fRotuloFinanceiro(titulo, QStringLiteral("QRLbTitulo"), 0, 6, kLargura, QStringLiteral("RECIBO DO CAIXA"), fFonteFinanceiro(14, true),
           Qt::AlignHCenter)
        ->SetHeight(24);
    fRotuloFinanceiro(titulo, QString(), 0, 40, 70, QStringLiteral("Empresa:"), fFonteFinanceiro(9, true));
    QRLbEmpresa = fRotuloFinanceiro(titulo, QStringLiteral("QRLbEmpresa"), 70, 40, 648, {}, fFonteFinanceiro(9));
    QRLbCNPJ = fRotuloFinanceiro(titulo, QStringLiteral("QRLbCNPJ"), 0, 58, 360, {}, fFonteFinanceiro(9));
    QRLbFantasia = fRotuloFinanceiro(titulo, QStringLiteral("QRLbFantasia"), 360, 58, 358, {}, fFonteFinanceiro(9));
    fRotuloFinanceiro(titulo, QString(), 0, 76, 70, QStringLiteral("Endereço:"), fFonteFinanceiro(9, true));
    QRLbEndereco = fRotuloFinanceiro(titulo, QStringLiteral("QRLbEndereco"), 70, 76, 648, {}, fFonteFinanceiro(9));
    // Leaves room for a wrapped address: 76 + 30 ends at 106, just above the employee line at 110.
    QRLbEndereco->SetWordWrap(true);
    QRLbEndereco->SetHeight(30);
    fRotuloFinanceiro(titulo, QString(), 0, 110, 80, QStringLiteral("Funcionário:"), fFonteFinanceiro(9, true));
    QRLbFuncionario = fRotuloFinanceiro(titulo, QStringLiteral("QRLbFuncionario"), 80, 110, 638, {}, fFonteFinanceiro(9));
    QRLbDadosFuncionario = fRotuloFinanceiro(titulo, QStringLiteral("QRLbDadosFuncionario"), 0, 128, kLargura, {}, fFonteFinanceiro(9));
    QRLbLotacao = fRotuloFinanceiro(titulo, QStringLiteral("QRLbLotacao"), 0, 146, kLargura, {}, fFonteFinanceiro(9));
    titulo->Add<ReportShape>(QString(), 0, 166, kLargura, 1)->SetShape(ShapeType::HorLine);
    // Filled as the band prints and not here, because the rows are opened only by the report's own
    // BeforePrint.
    titulo->BeforePrint = [this](Band&, bool&) { pPreencheCabecalho(); };

    Band* colunas = QuickRep1->AddBand(BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 20);
    fRotuloFinanceiro(colunas, QString(), 0, 2, 60, QStringLiteral("ID"), fFonteFinanceiro(9, true));
    fRotuloFinanceiro(colunas, QString(), 60, 2, 500, QStringLiteral("Exame"), fFonteFinanceiro(9, true));
    fRotuloFinanceiro(colunas, QString(), 590, 2, 128, QStringLiteral("Valor"), fFonteFinanceiro(9, true), Qt::AlignRight);

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 18);
    QRLbID_Exame = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbID_Exame"), 0, 1, 60, {}, fFonteFinanceiro(9));
    QRLbExame = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbExame"), 60, 1, 520, {}, fFonteFinanceiro(9));
    QRLbVlr_Exame = fRotuloFinanceiro(detalhe, QStringLiteral("QRLbVlr_Exame"), 590, 1, 128, {}, fFonteFinanceiro(9), Qt::AlignRight);
    detalhe->BeforePrint = [this](Band&, bool&) { pPreencheExame(); };

    Band* resumo = QuickRep1->AddBand(BandType::Summary, QStringLiteral("SummaryBand1"), 26);
    resumo->Add<ReportShape>(QString(), 0, 1, kLargura, 1)->SetShape(ShapeType::HorLine);
    QRLbTotalTitulo = fRotuloFinanceiro(resumo, QStringLiteral("QRLbTotalTitulo"), 430, 6, 150, QStringLiteral("Total:"),
                             fFonteFinanceiro(10, true), Qt::AlignRight);
    QRLbTotal = fRotuloFinanceiro(resumo, QStringLiteral("QRLbTotal"), 590, 6, 128, {}, fFonteFinanceiro(10, true), Qt::AlignRight);
    resumo->BeforePrint = [this](Band&, bool&) { pPreencheTotais(); };
    // The taxes have a band of their own so that pPreencheTotais can fold it to height 0 when
    // there is no invoice, leaving the total above it alone. The 113 is repeated there and must
    // stay the same in both places.
    ChildImpostos = resumo->AddChild(QStringLiteral("ChildBandImpostos"), 113);
    QRLbImpostos = fRotuloFinanceiro(ChildImpostos, QStringLiteral("QRLbImpostos"), 330, 4, 388, {}, fFonteFinanceiro(9), Qt::AlignRight);
    QRLbImpostos->SetWordWrap(true);
    QRLbImpostos->SetHeight(80);
    QRLbLiquido = fRotuloFinanceiro(ChildImpostos, QStringLiteral("QRLbLiquido"), 330, 90, 388, {}, fFonteFinanceiro(10, true), Qt::AlignRight);
    // Hung below the tax band and not placed inside it, so the statement and the signature box
    // keep their own height when the taxes are folded away.
    Band* declaracao = ChildImpostos->AddChild(QStringLiteral("ChildBandDeclaracao"), 260);
    QRRichText1 = declaracao->Add<ReportRichText>(QStringLiteral("QRRichText1"), 20, 16, kLargura - 40, 110);
    QRRichText1->SetAutoStretch(true);
    // Centred on the page: (718 - 300) / 2 = 209. The box spans 160 to 230, so its caption at 210
    // falls inside it.
    declaracao->Add<ReportShape>(QStringLiteral("QRShapeAssinatura"), 209, 160, 300, 70)->SetShape(ShapeType::Rectangle);
    fRotuloFinanceiro(declaracao, QStringLiteral("QRLbAssinatura"), 209, 210, 300, QStringLiteral("Recepção/Caixa"), fFonteFinanceiro(9, true),
           Qt::AlignHCenter);

    QRLbContato_Empresa = fRodapeFinanceiro(*this, QuickRep1, kLargura);
}

// Deletes a TDM1 only when it is a direct child of this form; one owned elsewhere is left alone,
// and with none found the delete of a null pointer does nothing.
void TQRFrm_ReciboCaixa::FormClose()
{
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

QString TQRFrm_ReciboCaixa::Declaracao() const
{
    return RichEdit1->toPlainText();
}

// Opens the rows before the bands print and decides whether the run goes ahead. The loading step
// runs inside pCarregaDados, and a local flag tells afterwards whether it reached its end.
void TQRFrm_ReciboCaixa::QuickRep1BeforePrint(Report& r, bool& bImprime)
{
    // A failed load sticks: nothing in this class clears the flag, so printing the same form again
    // stops here without another query. A new attempt needs a new form.
    if (m_bFalhou) {
        bImprime = false;
        return;
    }
    // Cleared for each run because the detail handler only ever sets it; a value left from an
    // earlier run would otherwise reach the new statement.
    m_bComplementares = false;
    bool carregou = true;
    pCarregaDados(r, CdsReciboCaixa, [this, &carregou] {
        // Starts out as failed and turns true again only on the last line, so an exception in the
        // parameters, the query or the letterhead leaves it false.
        carregou = false;
        // Both numbers are required, company first and order second: a hint of 3;120; gives
        // (*p)[0] = 3 and (*p)[1] = 120.
        const std::optional<QList<qint64>> p = fParametrosInteiros(Hint(this), 2);
        if (!p)
            throw Exception(QStringLiteral("Parâmetros do relatório inválidos."));
        CdsReciboCaixa->Close();
        // Fetched only while the list is empty, so a repeated run reuses it. The list has to be
        // there before ParamByName looks up the two names.
        if (CdsReciboCaixa->params().isEmpty())
            CdsReciboCaixa->FetchParams();
        CdsReciboCaixa->ParamByName(QStringLiteral("ID_Empresa")).value = (*p)[0];
        CdsReciboCaixa->ParamByName(QStringLiteral("ID_Pedido")).value = (*p)[1];
        CdsReciboCaixa->Open();
        pLetreiroFinanceiro(CdsEmpresa, (*p)[0], QRLbNome_Empresa, QRLbEndereco_Empresa,
                            QRLbContato_Empresa, imgLogo);
        carregou = true;
    });
    if (!carregou) {
        // What failed to load is not printed: a receipt with part of its
        // data would be handed to the client as if it were whole.
        m_bFalhou = true;
        // Once closed, the Active() tests in the band handlers turn them away from the partial
        // data.
        CdsReciboCaixa->Close();
        bImprime = false;
    }
}

// Fills the receipt number, the client and the employee from the current row. With no rows the
// captions keep what they had.
void TQRFrm_ReciboCaixa::pPreencheCabecalho()
{
    ClientDataSet* c = CdsReciboCaixa;
    if (!c->Active() || c->IsEmpty())
        return;
    QRLbRecibo->SetCaption(QStringLiteral("Nº ") + fNumeroReciboCaixa(fValorFicha(c, QStringLiteral("ID_Recibo")).toInt()));
    // A password made of blanks counts as none: trimming empties it, and its label is blanked too.
    const QString senha = fValorFicha(c, QStringLiteral("Cod_Senha")).trimmed();
    QRLbSenha->SetCaption(senha);
    QRLbSenhaTitulo->SetCaption(senha.isEmpty() ? QString() : QStringLiteral("S.:"));
    // A non-zero ID_Local takes the document and the address from the site's S columns, such as
    // SCNPJ; 0 takes them from the client. Fantasia is the same column in both cases.
    const bool local = fValorFicha(c, QStringLiteral("ID_Local")).toInt() != 0;
    QRLbEmpresa->SetCaption(fNomeClienteRecibo(fValorFicha(c, QStringLiteral("Nome_Cliente")),
                                               fValorFicha(c, QStringLiteral("ID_Local")).toInt(),
                                               fValorFicha(c, QStringLiteral("Nome_Local")),
                                               fValorFicha(c, QStringLiteral("localAmb")).toInt()));
    QRLbCNPJ->SetCaption(QStringLiteral("CNPJ: ")
                         + fMascaraFicha(fValorFicha(c, local ? QStringLiteral("SCNPJ") : QStringLiteral("CNPJ")),
                                         kMascaraCNPJ));
    QRLbFantasia->SetCaption(QStringLiteral("Fantasia: ") + fValorFicha(c, QStringLiteral("Fantasia")));
    QRLbEndereco->SetCaption(fEnderecoFinanceiro(c, local ? QStringLiteral("S") : QString()));
    QRLbFuncionario->SetCaption(fValorFicha(c, QStringLiteral("Nome_Funcionario")));
    const Field* nasc = c->FindField(QStringLiteral("Dta_Nascimento"));
    // Age is counted to the current date, not to the receipt's, so a later reprint can show a
    // higher one. Without a birth date it stays blank.
    const QString idade = nasc && !nasc->IsNull() ? fIdade(nasc->AsDate(), QDate::currentDate()) : QString();
    QRLbDadosFuncionario->SetCaption(
        QStringLiteral("RG: ") + fValorFicha(c, QStringLiteral("IE_RG")) + QStringLiteral("   CPF: ")
        + fMascaraFicha(fValorFicha(c, QStringLiteral("CPF")), kMascaraCPF) + QStringLiteral("   Idade: ") + idade
        + QStringLiteral("   Sexo: ") + fValorFicha(c, QStringLiteral("Sexo")));
    QRLbLotacao->SetCaption(QStringLiteral("Lotação: ") + fValorFicha(c, QStringLiteral("Dsc_Lotacao"))
                            + QStringLiteral("   Cargo: ") + fValorFicha(c, QStringLiteral("Dsc_Cargo")));
}

void TQRFrm_ReciboCaixa::pPreencheExame()
{
    ClientDataSet* c = CdsReciboCaixa;
    if (!c->Active() || c->IsEmpty())
        return;
    const int exame = fValorFicha(c, QStringLiteral("ID_Exame")).toInt();
    // Strictly above 7: exam 7 leaves the flag as it is, exam 8 sets it. One such row is enough
    // for the whole receipt.
    if (exame > 7)
        m_bComplementares = true;
    QRLbID_Exame->SetCaption(QString::number(exame));
    QRLbExame->SetCaption(fValorFicha(c, QStringLiteral("EXAME")));
    QRLbVlr_Exame->SetCaption(fMoedaFinanceiro(valor(c, "Vlr_Exame")));
}

// Closes the receipt with total, taxes and statement. The total is read from the current row, not
// added up from the exam lines.
void TQRFrm_ReciboCaixa::pPreencheTotais()
{
    ClientDataSet* c = CdsReciboCaixa;
    if (!c->Active() || c->IsEmpty()) {
        ChildImpostos->SetHeight(0);
        return;
    }
    const double total = valor(c, "Vlr_Total");
    const bool nf = fValorFicha(c, QStringLiteral("ID_NF")).toInt() != 0;
    // The amount stated as received is the net value when there is an invoice and the total
    // otherwise. With a total of 200.00 and a net of 187.70, the total line shows 200.00 while the
    // statement, in figures and in words, uses 187.70.
    const double recebido = nf ? valor(c, "Vlr_Liquido") : total;
    QRLbTotal->SetCaption(fMoedaFinanceiro(total));
    if (nf) {
        ChildImpostos->SetHeight(113);
        QRLbTotalTitulo->SetCaption(QStringLiteral("Valor Bruto:"));
        // A non-zero flag prints the fixed zero text in place of the tax; 0 prints the row's
        // amount. PIS, COFINS and CSLL share Deducao_PCC, so they switch together.
        const auto imposto = [c](const char* flag, double v) {
            return fValorFicha(c, QString::fromLatin1(flag)).toInt() != 0 ? QStringLiteral("R$ 0.00") : fMoedaFinanceiro(v);
        };
        QRLbImpostos->SetCaption(
            QStringLiteral("ISS: ") + imposto("Deducao_ISS", valor(c, "Vlr_ISS")) + QStringLiteral("   IR: ")
            + imposto("Deducao_IR", valor(c, "Vlr_IR")) + QStringLiteral("   INSS: ")
            + imposto("Deducao_INSS", valor(c, "Vlr_INSS")) + QStringLiteral("\nPIS: ")
            + imposto("Deducao_PCC", valor(c, "Vlr_PIS")) + QStringLiteral("   COFINS: ")
            + imposto("Deducao_PCC", valor(c, "Vlr_Cofins")) + QStringLiteral("   CSLL: ")
            + imposto("Deducao_PCC", valor(c, "Vlr_CSLL")));
        QRLbLiquido->SetCaption(QStringLiteral("Valor Liquido: ") + fMoedaFinanceiro(recebido));
    } else {
        // Undoes what the invoice branch sets, so a run without an invoice can follow one that had
        // it.
        ChildImpostos->SetHeight(0);
        QRLbTotalTitulo->SetCaption(QStringLiteral("Total:"));
    }
    DadosReciboCaixa d;
    d.dData = c->FieldByName(QStringLiteral("Dta_Cad"))->AsDate();
    // Client and site go to the statement as separate fields, unlike the title band, where
    // fNomeClienteRecibo makes one name of them.
    d.sCliente = fValorFicha(c, QStringLiteral("Nome_Cliente"));
    d.sCNPJ = fMascaraFicha(fValorFicha(c, QStringLiteral("CNPJ")), kMascaraCNPJ);
    d.sValor = fMoedaFinanceiro(recebido);
    d.sExtenso = fExtensoFinanceiro(recebido);
    d.sMeio = fMeioPagamentoCaixa(fValorFicha(c, QStringLiteral("TIPO_PGTO")), fValorFicha(c, QStringLiteral("Cheq_Banco")),
                                  fValorFicha(c, QStringLiteral("Cheq_Numero")),
                                  fValorFicha(c, QStringLiteral("Cartao_Pgto")),
                                  fValorFicha(c, QStringLiteral("Cartao_Parcelas")).toInt());
    d.sTipoExame = fValorFicha(c, QStringLiteral("Dsc_TipoExame"));
    // Final by now, because the last exam row has already printed.
    d.bComplementares = m_bComplementares;
    // Stays 0 without an invoice, even if the row carries something in Cod_NF.
    d.iCod_NF = nf ? fValorFicha(c, QStringLiteral("Cod_NF")).toInt() : 0;
    d.sLocal = fValorFicha(c, QStringLiteral("Nome_Local"));
    d.sCNPJLocal = fMascaraFicha(fValorFicha(c, QStringLiteral("SCNPJ")), kMascaraCNPJ);
    pDeclaracaoFinanceira(fTextoReciboCaixa(d), RichEdit1, QRRichText1);
}

VEMO_REGISTER_CLASS(TQRFrm_ReciboCaixa);

} // namespace vemo::packs

#include "moc_UQR_ReciboCaixa.cpp"
