#include "UFatPedidos.h"

#include "UFaturamentoRegras.h"

#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

void titulos(ClientDataSet* Cds, const QList<std::pair<const char*, QString>>& Titulos)
{
    for (const auto& [campo, titulo] : Titulos)
        if (Field* f = Cds->FindField(QString::fromLatin1(campo)))
            f->SetDisplayLabel(titulo);
}

void oculta(ClientDataSet* Cds, std::initializer_list<const char*> Campos)
{
    for (const char* c : Campos)
        if (Field* f = Cds->FindField(QString::fromLatin1(c)))
            f->SetVisible(false);
}

void mascaras(ClientDataSet* Cds)
{
    if (Field* f = Cds->FindField(QStringLiteral("Nro_Docto")))
        f->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    if (Field* f = Cds->FindField(QStringLiteral("Fone1")))
        f->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
}

QVariant campo(ClientDataSet* Cds, const char* sCampo)
{
    const Field* f = Cds->FindField(QString::fromLatin1(sCampo));
    return f ? f->Value() : QVariant();
}

} // namespace

BarraFatura fCriaBarraFatura(QWidget* Dono, QBoxLayout* Layout)
{
    BarraFatura b;
    auto* l = new QHBoxLayout;
    b.LbQtde = MakeLabel(Dono, "LbQtde", QStringLiteral("Quantidade: 0"));
    b.LbTotal = MakeLabel(Dono, "LbTotal", QString());
    b.LbTotalLiquido = MakeLabel(Dono, "LbTotalLiquido", QString());
    b.LbLote = MakeLabel(Dono, "LbLote", QString());
    QFont f = b.LbQtde->font();
    f.setBold(true);
    for (QLabel* x : {b.LbQtde, b.LbTotal, b.LbTotalLiquido, b.LbLote}) {
        x->setFont(f);
        l->addWidget(x);
        l->addSpacing(24);
    }
    l->addStretch(1);
    b.BtnRemover = MakeButton(Dono, "BtnRemover", QStringLiteral("Remover"));
    b.BtnFaturar = MakeButton(Dono, "BtnFaturar", QStringLiteral("Faturar"));
    l->addWidget(b.BtnRemover);
    l->addWidget(b.BtnFaturar);
    Layout->addLayout(l);
    for (QWidget* w : {static_cast<QWidget*>(b.LbTotal), static_cast<QWidget*>(b.LbTotalLiquido),
                       static_cast<QWidget*>(b.LbLote)})
        w->setVisible(false);
    b.BtnRemover->setEnabled(false);
    b.BtnFaturar->setEnabled(false);
    return b;
}

Currency fSomaCampo(ClientDataSet* Cds, const char* sCampo)
{
    Currency soma;
    if (!Cds->Active())
        return soma;
    const Field* f = Cds->FindField(QString::fromLatin1(sCampo));
    if (!f)
        return soma;
    for (int i = 0; i < Cds->RecordCount(); ++i) {
        const QVariant v = Cds->valueAt(i, f->Index());
        if (v.isNull())
            continue;
        // Amounts come as the fixed-point currency; other numbers as they are.
        soma = soma + (v.canConvert<Currency>() ? v.value<Currency>() : Currency::fromDouble(v.toDouble()));
    }
    return soma;
}

void pTitulosNFs(ClientDataSet* CdsNFs)
{
    titulos(CdsNFs, {{"Cod_NF", QStringLiteral("Nº Nota Fiscal")},
                     {"ID_Pedido", QStringLiteral("Nº Pedido")},
                     {"Nome_Cliente", QStringLiteral("Cliente")},
                     {"Nro_Docto", QStringLiteral("Nº do CNPJ")},
                     {"Cod_Servico", QStringLiteral("Código do Serviço")},
                     {"Pct_Aliquota", QStringLiteral("Alíquota")},
                     {"Vlr_ISS", QStringLiteral("Valor ISS")},
                     {"Vlr_PIS", QStringLiteral("Valor PIS")},
                     {"Vlr_Cofins", QStringLiteral("Valor Cofins")},
                     {"Vlr_CSLL", QStringLiteral("Valor CSLL")},
                     {"Vlr_IR", QStringLiteral("Valor IR")},
                     {"Vlr_INSS", QStringLiteral("Valor INSS")},
                     {"Vlr_TxAdm", QStringLiteral("Taxa Administrativa")},
                     {"Vlr_Total", QStringLiteral("Valor Total")},
                     {"Vlr_Liquido", QStringLiteral("Valor Líquido")}});
    if (Field* f = CdsNFs->FindField(QStringLiteral("Pct_Aliquota")))
        f->SetDisplayFormat(QStringLiteral("##0.00%"));
    for (const char* c : {"Vlr_ISS", "Vlr_PIS", "Vlr_Cofins", "Vlr_CSLL", "Vlr_IR", "Vlr_INSS", "Vlr_TxAdm", "Vlr_Total",
                          "Vlr_Liquido"})
        if (Field* f = CdsNFs->FindField(QString::fromLatin1(c)))
            f->SetDisplayFormat(QStringLiteral("R$ #,##0.00"));
    mascaras(CdsNFs);
    oculta(CdsNFs, {"ID_Cliente", "ID_NF", "ID_Local", "ID_Empresa", "ID_LoteFatura"});
}

void pRemoveLinhasFatura(ClientDataSet* Cds, DBGrid* Grid, const BarraFatura& Barra, const char* sCampo)
{
    if (!Cds->Active() || Cds->IsEmpty())
        return;
    const auto conta = qScopeGuard([&] {
        const Currency total = fSomaCampo(Cds, sCampo);
        Barra.LbTotal->setText(fTextoTotal(QStringLiteral("Total: "), total));
        SetHint(Barra.LbTotal, total.toString());
        Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(Cds->RecordCount()));
        Barra.BtnFaturar->setEnabled(Cds->RecordCount() > 0);
        Barra.BtnRemover->setEnabled(Barra.BtnFaturar->isEnabled());
    });
    pExcluiSelecionados(Cds, Grid, false);
}

void pSaiCodigoCliente(QLineEdit* Codigo, QLineEdit* Nome, const QString& sFiltro, int& iID_Cliente)
{
    const QString codigo = Codigo->text().trimmed();
    if (codigo.isEmpty()) {
        iID_Cliente = 0;
        Nome->clear();
        return;
    }
    ClientDataSet* tmp = DM1->CdsClientes;
    const auto fecha = qScopeGuard([tmp] { tmp->Close(); });
    if (!fAbreCodigoPesquisa(tmp, 24, QStringLiteral("Cod_Cliente"), FiltroPesquisa{sFiltro, 0}, codigo)) {
        iID_Cliente = 0;
        Nome->clear();
        Codigo->setFocus();
        MsgBoxAbort(QStringLiteral("Código não encontrado. Favor digitar novamente!"));
    }
    iID_Cliente = tmp->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
    Nome->setText(tmp->FieldByName(QStringLiteral("Nome"))->AsString());
}

void pPesquisaCliente(QLineEdit* Codigo, QLineEdit* Nome, const QString& sFiltro, bool bIdSemCodigo, int& iID_Cliente)
{
    ClientDataSet* clientes = DM1->CdsClientes;
    const auto fecha = qScopeGuard([clientes] { clientes->Close(); });
    if (fPesquisar(24, clientes, FiltroPesquisa{sFiltro, 0}, QStringLiteral("Nome"), QStringLiteral("Clientes"), 0, 1, 1)
        != mrOk)
        return;
    iID_Cliente = clientes->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger();
    const int codigo = clientes->FieldByName(QStringLiteral("Cod_Cliente"))->AsInteger();
    Codigo->setText(QString::number(codigo > 0 || !bIdSemCodigo ? codigo : iID_Cliente));
    Nome->setText(clientes->FieldByName(QStringLiteral("Nome"))->AsString());
}

TFrmFaturamento::TFrmFaturamento(QWidget* parent) : FormBase(parent) {}

TFrmFaturamento::~TFrmFaturamento() = default;

QLabel* TFrmFaturamento::fCriaCabecalho(QBoxLayout* Raiz, const char* sNome, const QString& sTitulo)
{
    auto* topo = new QHBoxLayout;
    QLabel* titulo = MakeLabel(this, sNome, sTitulo);
    QFont f = titulo->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    titulo->setFont(f);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    topo->addWidget(titulo);
    topo->addStretch(1);
    topo->addWidget(LbEmpresa);
    Raiz->addLayout(topo);
    return titulo;
}

ClientDataSet* TFrmFaturamento::fCriaCds(const char* sNome)
{
    auto* c = new ClientDataSet(this);
    c->setObjectName(QString::fromLatin1(sNome));
    return c;
}

QDate TFrmFaturamento::fMostraEmpresa()
{
    LbEmpresa->setText(DM1->CdsEmpConn->FieldByName(QStringLiteral("Nome"))->AsString());
    const QDate hoje = fDtaDBServer().date();
    SetHint(LbEmpresa, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    DtpInicio->setDate(hoje);
    DtpFinal->setDate(hoje);
    return hoje;
}

int TFrmFaturamento::IdEmpresa()
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

int TFrmFaturamento::IdUsuario()
{
    return DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
}

TFrmFatPedidos::TFrmFatPedidos(QWidget* parent) : TFrmFaturamento(parent)
{
    setObjectName(QStringLiteral("FrmFatPedidos"));
    SetCaption(QStringLiteral("Faturamento de Pedidos"));
    auto* raiz = new QVBoxLayout(this);
    LbModFatPedidos = fCriaCabecalho(raiz, "LbModFatPedidos", QStringLiteral("Faturamento de Pedidos"));

    auto* filtro = new QGridLayout;
    filtro->addWidget(MakeLabel(this, "LbTipo_Fatura", QStringLiteral("Fatura")), 0, 0);
    CmbTipo_Fatura = MakeNamed<QComboBox>(this, "CmbTipo_Fatura");
    CmbTipo_Fatura->addItems(fItensTipoFatPedido());
    filtro->addWidget(CmbTipo_Fatura, 1, 0);
    filtro->addWidget(MakeLabel(this, "LbFiltro", QStringLiteral("Filtro")), 0, 1);
    CmbFiltro = MakeNamed<QComboBox>(this, "CmbFiltro");
    CmbFiltro->addItems(fItensFiltroFatPedido(tfNotasVendas));
    filtro->addWidget(CmbFiltro, 1, 1);
    LbInicial = MakeLabel(this, "LbInicial", QStringLiteral("Data Inicial"));
    LbFinal = MakeLabel(this, "LbFinal", QStringLiteral("Data Final"));
    filtro->addWidget(LbInicial, 0, 2);
    filtro->addWidget(LbFinal, 0, 3);
    DtpInicio = MakeNamed<QDateEdit>(this, "DtpInicio");
    DtpFinal = MakeNamed<QDateEdit>(this, "DtpFinal");
    EdNumInicial = MakeNamed<QLineEdit>(this, "EdNumInicial");
    EdNumFinal = MakeNamed<QLineEdit>(this, "EdNumFinal");
    for (QDateEdit* d : {DtpInicio, DtpFinal})
        d->setCalendarPopup(true);
    for (QLineEdit* e : {EdNumInicial, EdNumFinal}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]{0,10}")), e));
        e->setVisible(false);
    }
    filtro->addWidget(DtpInicio, 1, 2);
    filtro->addWidget(EdNumInicial, 1, 2);
    filtro->addWidget(DtpFinal, 1, 3);
    filtro->addWidget(EdNumFinal, 1, 3);
    BtnPesquisa = MakeButton(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    filtro->addWidget(BtnPesquisa, 1, 4);
    filtro->setColumnStretch(5, 1);
    raiz->addLayout(filtro);

    DBGridFatura = MakeNamed<DBGrid>(this, "DBGridFatura");
    DBGridFatura->SetReadOnly(true);
    DBGridFatura->SetMultiSelect(true);
    raiz->addWidget(DBGridFatura, 1);
    Barra = fCriaBarraFatura(this, raiz);

    CdsPed_Pesquisa = fCriaCds("CdsPed_Pesquisa");
    CdsNF_Parciais = fCriaCds("CdsNF_Parciais");
    CdsNFs = fCriaCds("CdsNFs");
    CdsPedido = fCriaCds("CdsPedido");
    CdsPedido->SetProviderName(QStringLiteral("DspPedido"));
    CdsPedido->SetRemoteServer(DM1->DMComercial);
    CdsPedido->SetTag(308);
    CdsPedido->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = Hint(LbModFatPedidos); };

    connect(CmbTipo_Fatura, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pTipo(); }); });
    connect(CmbFiltro, QOverload<int>::of(&QComboBox::activated), this, [this] { Guard([this] { pFiltro(); }); });
    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { Guard([this] { BtnPesquisaClick(); }); });
    connect(Barra.BtnFaturar, &QPushButton::clicked, this, [this] { Guard([this] { BtnFaturarClick(); }); });
    connect(Barra.BtnRemover, &QPushButton::clicked, this, [this] {
        Guard([this] { pRemoveLinhasFatura(Lista(), DBGridFatura, Barra, Tipo() == tfNotasParciais ? "Vlr_Liquido" : "Vlr_Total"); });
    });
    connect(DBGridFatura, &QAbstractItemView::doubleClicked, this, [this] { Guard([this] { pAbrePedidoFatura(); }); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmFatPedidos::~TFrmFatPedidos() = default;

int TFrmFatPedidos::Tipo() const
{
    return CmbTipo_Fatura->currentIndex();
}

ClientDataSet* TFrmFatPedidos::Lista() const
{
    return Tipo() == tfNotasParciais ? CdsNF_Parciais : CdsPed_Pesquisa;
}

void TFrmFatPedidos::FormShow()
{
    fMostraEmpresa();
    CmbTipo_Fatura->setCurrentIndex(tfNotasVendas);
    CmbFiltro->setCurrentIndex(0);
    pFiltro();
    pMostraLista(CdsPed_Pesquisa);
}

void TFrmFatPedidos::FormClose()
{
    for (ClientDataSet* c : {CdsPed_Pesquisa, CdsNF_Parciais, CdsPedido, CdsNFs})
        c->Close();
}

void TFrmFatPedidos::pTipo()
{
    const QString primeiro = fItensFiltroFatPedido(Tipo()).first();
    if (CmbFiltro->itemText(0) != primeiro) {
        CmbFiltro->setItemText(0, primeiro);
        CmbFiltro->setCurrentIndex(0);
        pFiltro();
    }
    pMostraLista(Lista());
}

void TFrmFatPedidos::pFiltro()
{
    const bool datas = CmbFiltro->currentIndex() == 0;
    DtpInicio->setVisible(datas);
    DtpFinal->setVisible(datas);
    EdNumInicial->setVisible(!datas);
    EdNumFinal->setVisible(!datas);
    LbInicial->setText(datas ? QStringLiteral("Data Inicial") : QStringLiteral("Número Inicial"));
    LbFinal->setText(datas ? QStringLiteral("Data Final") : QStringLiteral("Número Final"));
}

void TFrmFatPedidos::pHabFiltros(bool bHab)
{
    for (QWidget* w : {static_cast<QWidget*>(CmbTipo_Fatura), static_cast<QWidget*>(CmbFiltro),
                       static_cast<QWidget*>(DtpInicio), static_cast<QWidget*>(DtpFinal),
                       static_cast<QWidget*>(EdNumInicial), static_cast<QWidget*>(EdNumFinal)})
        w->setEnabled(bHab);
}

void TFrmFatPedidos::pMostraLista(ClientDataSet* Cds)
{
    DBGridFatura->setDataSource(new DataSource(Cds, DBGridFatura));
}

void TFrmFatPedidos::BtnPesquisaClick()
{
    if (BtnPesquisa->text() == QStringLiteral("Pesquisa")) {
        pPesquisaFaturamento();
        BtnPesquisa->setText(QStringLiteral("Nova Pesquisa"));
        pHabFiltros(false);
        return;
    }
    CdsPed_Pesquisa->Close();
    CdsNF_Parciais->Close();
    CdsNFs->Close();
    pMostraLista(Lista());
    for (QLabel* l : {Barra.LbTotalLiquido, Barra.LbLote})
        l->setVisible(false);
    Barra.LbQtde->setText(QStringLiteral("Quantidade: 0"));
    Barra.LbTotal->setVisible(false);
    Barra.BtnFaturar->setEnabled(false);
    Barra.BtnRemover->setEnabled(false);
    BtnPesquisa->setText(QStringLiteral("Pesquisa"));
    pHabFiltros(true);
}

void TFrmFatPedidos::pPesquisaFaturamento()
{
    const bool datas = CmbFiltro->currentIndex() == 0;
    const FiltroFaturamento f = fFiltroFatPedidos(IdEmpresa(), Tipo(), datas, DtpInicio->date(), DtpFinal->date(),
                                                  EdNumInicial->text(), EdNumFinal->text());
    if (!f.erro.isEmpty()) {
        if (QWidget* w = findChild<QWidget*>(f.foco))
            w->setFocus();
        MsgBoxAbort(f.erro);
    }
    ClientDataSet* lista = Lista();
    {
        CursorEspera espera;
        lista->Close();
        lista->SetData(TDMComercialClient(DM1->SQLConn).fPesq_Pedidos(f.filtro, fOpcaoPesqFatPedidos(Tipo())).decode());
    }
    titulos(lista, {{"ID_Pedido", QStringLiteral("Nº Pedido")},
                    {"Vlr_Total", QStringLiteral("Valor")},
                    {"Dta_Aprovacao", QStringLiteral("Data Aprovação")},
                    {"Dsc_CondPgto", QStringLiteral("Cond. Pagamento")},
                    {"Nome_Cliente", QStringLiteral("Cliente")},
                    {"Nro_Docto", QStringLiteral("Nº do CNPJ")},
                    {"Fone1", QStringLiteral("Telefone")},
                    {"Nome_Vendedor", QStringLiteral("Vendedor")},
                    {"Dta_Cad", QStringLiteral("Cadastro")},
                    {"Dta_Vencimento", QStringLiteral("Vencimento")},
                    {"Dta_Emissao", QStringLiteral("Emissao")},
                    {"Vlr_TxAdm", QStringLiteral("Taxas Administrativas")},
                    {"Nosso_Numero", QStringLiteral("Nosso Número")},
                    {"ID_Fatura", QStringLiteral("ID Fatura")}});
    if (lista == CdsNF_Parciais)
        titulos(lista, {{"Vlr_Liquido", QStringLiteral("Valor")}});
    mascaras(lista);
    for (const char* c : {"Vlr_Total", "Vlr_Liquido", "Vlr_TxAdm"})
        if (Field* x = lista->FindField(QString::fromLatin1(c)))
            x->SetDisplayFormat(QStringLiteral("#,##0.00"));
    oculta(lista, {"ID_Cliente", "Status", "Tipo_Fatura", "ID_CondPgto", "ID_Titulo", "Impr_Boleto", "ID_CtaOrigem"});
    pMostraLista(lista);
    const Currency total = fSomaCampo(lista, lista == CdsNF_Parciais ? "Vlr_Liquido" : "Vlr_Total");
    Barra.LbTotal->setText(fTextoTotal(QStringLiteral("Total: "), total));
    SetHint(Barra.LbTotal, total.toString());
    Barra.LbTotal->setVisible(true);
    Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(lista->RecordCount()));
    Barra.BtnFaturar->setEnabled(lista->RecordCount() > 0);
    Barra.BtnRemover->setEnabled(Barra.BtnFaturar->isEnabled());
}

void TFrmFatPedidos::BtnFaturarClick()
{
    if (!Confirma(QStringLiteral("Deseja realmente faturar o(s) pedido(s)?")))
        Abort();
    if (Tipo() != tfRecibo)
        pProdutosSemCodServico();
    if (Tipo() == tfNotasParciais)
        pFaturaNFParciais();
    else
        pFaturaPedidos();
    Barra.BtnFaturar->setEnabled(false);
    Barra.BtnRemover->setEnabled(false);
}

void TFrmFatPedidos::pMostraLote(int iLote)
{
    Barra.LbLote->setText(fTextoLote(iLote));
    Barra.LbLote->setVisible(true);
    if (iLote <= 0) {
        Barra.LbQtde->setText(QStringLiteral("Quantidade: 0"));
        MsgBox(fMsgLoteRecusado(iLote));
        return;
    }
    if (Tipo() == tfRecibo)
        return;
    Params filtro;
    filtro.add(QStringLiteral("ID_Empresa"), FieldType::Integer, IdEmpresa());
    filtro.add(QStringLiteral("ID_LoteFatura"), FieldType::Integer, iLote);
    CdsNFs->Close();
    CdsNFs->SetData(TDMComercialClient(DM1->SQLConn).fPesq_LoteFatura(filtro, 0).decode());
    CdsNFs->SetTag(iLote);
    pTitulosNFs(CdsNFs);
    pMostraLista(CdsNFs);
    Barra.LbQtde->setText(QStringLiteral("Quantidade: %1").arg(CdsNFs->RecordCount()));
    Barra.LbTotal->setText(fTextoTotal(QStringLiteral("Total: "), fSomaCampo(CdsNFs, "Vlr_Total")));
    Barra.LbTotalLiquido->setText(fTextoTotal(QStringLiteral("Total Líquido: "), fSomaCampo(CdsNFs, "Vlr_Liquido")));
    Barra.LbTotalLiquido->setVisible(true);
    Lista()->Close();
}

void TFrmFatPedidos::pFaturaPedidos()
{
    DataPacket lote;
    lote.fields = {FieldDef{QStringLiteral("ID_Pedido"), FieldType::Integer},
                   FieldDef{QStringLiteral("ID_Cliente"), FieldType::Integer},
                   FieldDef{QStringLiteral("ID_CondPgto"), FieldType::SmallInt},
                   FieldDef{QStringLiteral("Vlr_Total"), FieldType::Currency},
                   FieldDef{QStringLiteral("Tipo_Fatura"), FieldType::SmallInt}};
    ClientDataSet* l = CdsPed_Pesquisa;
    for (l->First(); !l->Eof(); l->Next())
        lote.rows.push_back({campo(l, "ID_Pedido"), campo(l, "ID_Cliente"), campo(l, "ID_CondPgto"), campo(l, "Vlr_Total"),
                          campo(l, "Tipo_Fatura")});
    int iLote = 0;
    {
        CursorEspera espera;
        iLote = TDMComercialClient(DM1->SQLConn)
                    .fFaturarPedidos(IdEmpresa(), IdUsuario(), WirePacket::of(lote), Tipo() == tfRecibo ? 0 : 1);
    }
    if (Tipo() == tfRecibo && iLote > 0) {
        // The receipts' orders stay listed, invoiced.
        for (l->First(); !l->Eof(); l->Next()) {
            l->Edit();
            l->FieldByName(QStringLiteral("Status"))->SetValue(3);
            l->Post();
        }
        l->First();
    }
    pMostraLote(iLote);
}

void TFrmFatPedidos::pFaturaNFParciais()
{
    DataPacket lote;
    const QList<std::pair<const char*, FieldType>> campos = {
        {"ID_Pedido", FieldType::Integer},   {"ID_Cliente", FieldType::Integer}, {"ID_CondPgto", FieldType::SmallInt},
        {"Vlr_Total", FieldType::Currency},  {"ID_Titulo", FieldType::Integer},  {"Parcela", FieldType::SmallInt},
        {"Vlr_Liquido", FieldType::Currency}, {"Vlr_TxAdm", FieldType::Currency}, {"ID_Fatura", FieldType::Integer},
        {"Impr_Boleto", FieldType::SmallInt}, {"Nosso_Numero", FieldType::Float}, {"ID_CtaOrigem", FieldType::Integer}};
    for (const auto& [nome, tipo] : campos)
        lote.fields.append(FieldDef{QString::fromLatin1(nome), tipo});
    ClientDataSet* l = CdsNF_Parciais;
    for (l->First(); !l->Eof(); l->Next()) {
        QList<QVariant> linha;
        for (const auto& c : campos)
            linha.append(campo(l, c.first));
        lote.rows.push_back(linha);
    }
    int iLote = 0;
    {
        CursorEspera espera;
        iLote = TDMComercialClient(DM1->SQLConn).fFaturarNFParciais(IdEmpresa(), IdUsuario(), WirePacket::of(lote), 0);
    }
    pMostraLote(iLote);
    l->Close();
}

void TFrmFatPedidos::pAbrePedidoFatura()
{
    if (Tipo() == tfNotasParciais || DBGridFatura->dataSource() == nullptr
        || DBGridFatura->dataSource()->DataSet() != CdsPed_Pesquisa || !CdsPed_Pesquisa->Active()
        || CdsPed_Pesquisa->IsEmpty())
        return;
    CdsPedido->Close();
    if (CdsPedido->params().isEmpty())
        CdsPedido->FetchParams();
    CdsPedido->params().ParamByName(QStringLiteral("ID_Empresa")).value = IdEmpresa();
    CdsPedido->params().ParamByName(QStringLiteral("ID_Pedido")).value = campo(CdsPed_Pesquisa, "ID_Pedido");
    CdsPedido->Open();
    const auto fecha = qScopeGuard([this] { CdsPedido->Close(); });
    if (CdsPedido->IsEmpty())
        return;
    std::unique_ptr<FormBase> form = CreateClass(QStringLiteral("TFrmPedidos"));
    form->setParent(this, form->windowFlags());
    form->findChild<DataSource*>(QStringLiteral("DsPedidos"))->SetDataSet(CdsPedido);
    // Opened by the invoicing: the party comes from the listed row.
    if (QLabel* id = form->findChild<QLabel*>(QStringLiteral("LbID"))) {
        SetTag(id, 1);
        SetHint(id, Hint(LbEmpresa));
    }
    if (auto* e = form->findChild<QLineEdit*>(QStringLiteral("EdNome_Cliente")))
        e->setText(campo(CdsPed_Pesquisa, "Nome_Cliente").toString());
    if (auto* e = form->findChild<QLineEdit*>(QStringLiteral("EdNro_Docto_Cliente")))
        e->setText(CdsPed_Pesquisa->FieldByName(QStringLiteral("Nro_Docto"))->DisplayText());
    ShowModal(form.get());
    // The order's total as changed there.
    CdsPedido->Close();
    CdsPedido->Open();
    if (!CdsPedido->IsEmpty()) {
        CdsPed_Pesquisa->Edit();
        CdsPed_Pesquisa->FieldByName(QStringLiteral("Vlr_Total"))->SetValue(campo(CdsPedido, "Vlr_TotalCalc").isNull()
                                                                                 ? campo(CdsPedido, "Vlr_Total")
                                                                                 : campo(CdsPedido, "Vlr_TotalCalc"));
        CdsPed_Pesquisa->Post();
    }
}

} // namespace vemo
