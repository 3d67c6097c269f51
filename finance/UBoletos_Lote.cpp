/*
 * Lists the titles of one invoicing batch and hands the whole list to the slip form for printing,
 * mailing or PDF. CdsTitulos is the shared state: open means a batch is shown, closed means a new
 * number may be typed, and pEstado sets the controls from that, so it must follow each change. A
 * search loads the data, then pColunas, then pEstado. A run copies the list to the slip form,
 * closes it here and restores it through a scope guard.
 */
#include "UBoletos_Lote.h"

#include "UCta_ReceberComum.h"
#include "UFinanceiroRegras.h"
#include "UGera_Boleto.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

TFrmBoletos_Lote::TFrmBoletos_Lote(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmBoletos_Lote"));
    SetCaption(QStringLiteral("Vemo® q5 - Boletos em Lote"));
    resize(1000, 560);
    // Created before the grid, whose DataSource is built on it.
    CdsTitulos = fConjuntoForm(this, "CdsTitulos");

    auto* raiz = new QVBoxLayout(this);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    QFont negrito = LbEmpresa->font();
    negrito.setBold(true);
    LbEmpresa->setFont(negrito);
    raiz->addWidget(LbEmpresa);

    auto* busca = new QHBoxLayout;
    busca->addWidget(MakeLabel(this, "LbID_LoteFatura", QStringLiteral("Lote de Fatura")));
    EdID_LoteFatura = MakeNamed<QLineEdit>(this, "EdID_LoteFatura");
    // Up to twelve digits and commas, so "101,102" can be typed as well as "101". Blank passes
    // too, which is why BtnPesquisaClick tests for it.
    EdID_LoteFatura->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,12}")), EdID_LoteFatura));
    EdID_LoteFatura->setMaximumWidth(140);
    busca->addWidget(EdID_LoteFatura);
    BtnPesquisa = MakeButton(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    busca->addWidget(BtnPesquisa);
    busca->addStretch(1);
    raiz->addLayout(busca);

    DBGridTitulos = MakeNamed<DBGrid>(this, "DBGridTitulos");
    DBGridTitulos->setDataSource(new DataSource(CdsTitulos, DBGridTitulos));
    DBGridTitulos->SetReadOnly(true);
    raiz->addWidget(DBGridTitulos, 1);

    auto* totais = new QHBoxLayout;
    LbQuantidade = MakeLabel(this, "LbQuantidade", QStringLiteral("Quantidade: 0"));
    LbTotal = MakeLabel(this, "LbTotal", QStringLiteral("Total: R$ 0,00"));
    totais->addWidget(LbQuantidade);
    totais->addSpacing(40);
    totais->addWidget(LbTotal);
    totais->addStretch(1);
    raiz->addLayout(totais);

    PrgBoletos = MakeNamed<QProgressBar>(this, "PrgBoletos");
    // %v is the bar's value and %m its maximum: 3 done out of 10 reads "3 de 10 boletos".
    PrgBoletos->setFormat(QStringLiteral("%v de %m boletos"));
    PrgBoletos->setVisible(false);
    raiz->addWidget(PrgBoletos);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnImprimir = MakeButton(this, "BtnImprimir", QStringLiteral("Imprimir Boleto"));
    BtnEmail = MakeButton(this, "BtnEmail", QStringLiteral("Enviar por E-mail"));
    BtnPdf = MakeButton(this, "BtnPdf", QStringLiteral("Salvar em PDF"));
    for (QPushButton* b : {BtnImprimir, BtnEmail, BtnPdf})
        botoes->addWidget(b);
    raiz->addLayout(botoes);

    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { pGeraBoletos(mbImprimir); });
    ConnectGuarded(BtnEmail, &QPushButton::clicked, this, [this] { pGeraBoletos(mbEmail); });
    ConnectGuarded(BtnPdf, &QPushButton::clicked, this, [this] { pGeraBoletos(mbPdf); });
    ConnectGuarded(EdID_LoteFatura, &QLineEdit::returnPressed, this, [this] { BtnPesquisaClick(); });
    // Comes last because pEstado touches the labels, the field and the buttons created above.
    pEstado();
}

void TFrmBoletos_Lote::FormShow()
{
    LbEmpresa->setText(fValorCampo(DM1->CdsEmpConn, "Nome").toString());
    EdID_LoteFatura->setFocus();
}

// The list's count and sum, the buttons and the batch field as the list
// stands.
void TFrmBoletos_Lote::pEstado()
{
    const bool aberta = CdsTitulos->Active();
    int quantidade = 0;
    Currency total;
    if (aberta) {
        quantidade = CdsTitulos->RecordCount();
        // Rows are read by index, so summing needs no walk of the current record. Without the
        // column the total stays at its initial value.
        if (const Field* v = CdsTitulos->FindField(QStringLiteral("Vlr_Liquido"))) {
            for (int i = 0; i < quantidade; ++i)
                total += CdsTitulos->valueAt(i, v->Index()).value<Currency>();
        }
    }
    LbQuantidade->setText(QStringLiteral("Quantidade: ") + QString::number(quantidade));
    LbTotal->setText(QStringLiteral("Total: ") + fTextoMoeda(total));
    BtnPesquisa->setText(aberta ? QStringLiteral("Novo") : QStringLiteral("Pesquisa"));
    EdID_LoteFatura->setReadOnly(aberta);
    SetReadOnlyLook(EdID_LoteFatura, aberta);
    // A batch that found nothing still leaves the list open: the field stays locked and the button
    // reads "Novo", but there is nothing to run.
    for (QPushButton* b : {BtnImprimir, BtnEmail, BtnPdf})
        b->setEnabled(aberta && quantidade > 0);
}

// The grid's columns and titles over the list just loaded.
void TFrmBoletos_Lote::pColunas()
{
    // The order here is the order of the grid's columns.
    const std::pair<const char*, const char*> titulos[] = {
        {"Nro_Docto", "Documento"},  {"Parcela", "Parcela"},           {"Nome_Sacado", "Sacado"},
        {"Dta_Vencimento", "Vencimento"}, {"Dta_Emissao", "Emissão"},  {"Vlr_Liquido", "Valor Liquido"},
        {"Vlr_Parcela", "Valor Parcela"}, {"Vlr_Juros", "Juros"},      {"Vlr_Multa", "Multa"},
        {"Vlr_TxAdm", "Taxas Administrativas"}, {"Vlr_Desconto", "Desconto"}, {"Cod_Carteira", "Carteira"},
        {"Cod_Variacao", "Variação"}};
    QStringList campos, nomes;
    for (const auto& [campo, titulo] : titulos) {
        // A column the result lacks is skipped in both lists, so campos and nomes stay paired
        // position by position.
        if (Field* c = CdsTitulos->FindField(QString::fromLatin1(campo))) {
            c->SetDisplayLabel(QString::fromUtf8(titulo));
            campos << c->FieldName();
            nomes << QString::fromUtf8(titulo);
        }
    }
    pFormatoValores(CdsTitulos);
    // The titles go with the columns: the list reloaded after a run keeps them.
    DBGridTitulos->SetColumns(campos, nomes);
}

void TFrmBoletos_Lote::BtnPesquisaClick()
{
    // The button is a toggle: with a list open the click only closes it and unlocks the field, and
    // a second click searches.
    if (CdsTitulos->Active()) {
        CdsTitulos->Close();
        pEstado();
        EdID_LoteFatura->setFocus();
        return;
    }
    if (EdID_LoteFatura->text().trimmed().isEmpty()) {
        EdID_LoteFatura->setFocus();
        MsgBoxAbort(QStringLiteral("Informe o número do lote de fatura que deseja pesquisar."));
    }
    Params filtro;
    filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, fEmpresaLogada());
    // Sent as text, since the field may hold commas.
    filtro.add(QStringLiteral("ID_LoteFatura"), FieldType::String, EdID_LoteFatura->text().trimmed());
    // The data comes first because pColunas looks up the fields of the loaded list.
    CdsTitulos->SetData(TDMFinanceiroClient(DM1->SQLConn).fPesq_Titulos(filtro, 9).decode());
    pColunas();
    pEstado();
}

void TFrmBoletos_Lote::pGeraBoletos(int iModo)
{
    if (!CdsTitulos->Active() || CdsTitulos->IsEmpty())
        return;
    TFrmGera_Boleto boleto(this);
    SetTag(&boleto, iModo);
    boleto.CdsTitulos->SetData(CdsTitulos->Data());
    // Kept as a fallback and taken before Close, while the list is still open.
    const DataPacket lista = CdsTitulos->Data();
    // pEstado is not called here, so the batch field stays read-only and the count and total stay
    // on screen during the run.
    CdsTitulos->Close();
    // The list comes back however the run ends.
    const auto devolve = qScopeGuard([this, &boleto, &lista] {
        // The guard is declared after boleto and lista, so it runs before either is destroyed and
        // can still read them.
        PrgBoletos->setVisible(false);
        // The slip form's own rows are preferred, so changes the run made to them show here. If
        // that list was closed, the copy taken before the run returns.
        CdsTitulos->SetData(boleto.CdsTitulos->Active() ? boleto.CdsTitulos->Data() : lista);
        pColunas();
        // pEstado sets this button's text but not its enabled state, so it must be enabled here.
        BtnPesquisa->setEnabled(true);
        pEstado();
    });
    for (QPushButton* b : {BtnPesquisa, BtnImprimir, BtnEmail, BtnPdf})
        b->setEnabled(false);
    PrgBoletos->setRange(0, boleto.CdsTitulos->RecordCount());
    PrgBoletos->setValue(0);
    PrgBoletos->setVisible(true);
    // The second argument is ignored, as the maximum was set from the record count above.
    boleto.OnProgresso = [this](int iFeitos, int) {
        PrgBoletos->setValue(iFeitos);
        // Lets the bar repaint during the run. User input is held back, so no click is handled in
        // the middle of a slip.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The mode, the list and the progress callback must all be set before this call.
    boleto.RunFormShow();
}

} // namespace vemo
