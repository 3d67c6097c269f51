#include "UModNF_Emitidas.h"

#include "UCta_ReceberComum.h"
#include "UFinanceiroRegras.h"
#include "UNF.h"
#include "UNFRegras.h"
#include "URPS.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

TFrmModNF_Emitidas::TFrmModNF_Emitidas(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmModNF_Emitidas"));
    SetCaption(QStringLiteral("Vemo® q5 - Notas Fiscais Emitidas (NF-e)"));
    CdsNFs = fConjuntoForm(this, "CdsNFs");
    DsNFs = new DataSource(CdsNFs, this);
    m_filtro = fConjuntoForm(this, "CdsFiltro");
    m_filtro->AddField(QStringLiteral("Dta_Inicio"), FieldType::Date);
    m_filtro->AddField(QStringLiteral("Dta_Final"), FieldType::Date);
    m_filtro->CreateDataSet();
    m_filtro->Append();
    auto* dsFiltro = new DataSource(m_filtro, this);

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(fTituloJanela(this, QStringLiteral("Notas Fiscais Emitidas (NF-e)")));
    topo->addStretch(1);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    LbCalendario = MakeLabel(this, "LbCalendario", QString());
    topo->addWidget(LbEmpresa);
    topo->addSpacing(12);
    topo->addWidget(LbCalendario);
    raiz->addLayout(topo);

    auto* filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Pesquisar por"), this), 0, 0);
    CmbTipo_Pesquisa = MakeNamed<QComboBox>(this, "CmbTipo_Pesquisa");
    CmbTipo_Pesquisa->addItems({QStringLiteral("Data Emissão (NF-e)"), QStringLiteral("Data Fatura (RPS)"),
                                QStringLiteral("Número RPS"), QStringLiteral("Número NF-e")});
    filtros->addWidget(CmbTipo_Pesquisa, 1, 0);
    LbInicio = MakeLabel(this, "LbInicio", QStringLiteral("Data Inicial"));
    LbFinal = MakeLabel(this, "LbFinal", QStringLiteral("Data Final"));
    filtros->addWidget(LbInicio, 0, 1);
    filtros->addWidget(LbFinal, 0, 2);
    DtpDta_Inicio = MakeNamed<DBDataPicker>(this, "DtpDta_Inicio");
    DtpDta_Final = MakeNamed<DBDataPicker>(this, "DtpDta_Final");
    DtpDta_Inicio->setDataSource(dsFiltro);
    DtpDta_Inicio->setDataField(QStringLiteral("Dta_Inicio"));
    DtpDta_Final->setDataSource(dsFiltro);
    DtpDta_Final->setDataField(QStringLiteral("Dta_Final"));
    EdNumInicial = MakeNamed<QLineEdit>(this, "EdNumInicial");
    EdNumFinal = MakeNamed<QLineEdit>(this, "EdNumFinal");
    // The number edits sit where the pickers are.
    auto* inicio = new QHBoxLayout;
    inicio->addWidget(DtpDta_Inicio);
    inicio->addWidget(EdNumInicial);
    auto* fim = new QHBoxLayout;
    fim->addWidget(DtpDta_Final);
    fim->addWidget(EdNumFinal);
    filtros->addLayout(inicio, 1, 1);
    filtros->addLayout(fim, 1, 2);
    LbCod_Cliente = MakeLabel(this, "LbCod_Cliente", QStringLiteral("Cliente"));
    filtros->addWidget(LbCod_Cliente, 0, 3);
    EdCod_Cliente = MakeNamed<QLineEdit>(this, "EdCod_Cliente");
    EdNome_Cliente = MakeNamed<QLineEdit>(this, "EdNome_Cliente");
    EdNome_Cliente->setReadOnly(true);
    EdNome_Cliente->setFocusPolicy(Qt::NoFocus);
    SetReadOnlyLook(EdNome_Cliente, true);
    EdNome_Cliente->setMinimumWidth(260);
    LbPesqCliente = fLinkTitulo(this, "LbPesqCliente", QStringLiteral("Pesquisar"));
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(EdCod_Cliente);
    cliente->addWidget(EdNome_Cliente, 1);
    cliente->addWidget(LbPesqCliente);
    filtros->addLayout(cliente, 1, 3);
    // Digits and the comma; a point becomes a comma.
    for (QLineEdit* e : {EdNumInicial, EdNumFinal, EdCod_Cliente}) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), e));
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t.contains(u'.'))
                e->setText(QString(t).replace(u'.', u','));
        });
    }
    CkbCanceladas = MakeNamed<QCheckBox>(this, "CkbCanceladas");
    CkbCanceladas->setText(QStringLiteral("Incluir Notas Fiscais Canceladas"));
    filtros->addWidget(CkbCanceladas, 1, 4);
    BtnPesquisa = MakeButton(this, "BtnPesquisa", QStringLiteral("Pesquisa"));
    filtros->addWidget(BtnPesquisa, 1, 5);
    filtros->setColumnStretch(3, 1);
    raiz->addLayout(filtros);

    DBGridNFs = MakeNamed<DBGrid>(this, "DBGridNFs");
    DBGridNFs->setDataSource(DsNFs);
    DBGridNFs->SetReadOnly(true);
    DBGridNFs->SetMultiSelect(true);
    DBGridNFs->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::ForegroundRole || !CdsNFs->Active())
            return {};
        const Field* s = CdsNFs->FindField(QStringLiteral("Situacao"));
        return s && CdsNFs->valueAt(row, s->Index()).toInt() == 1 ? QVariant(QColor(255, 0, 0)) : QVariant();
    });
    raiz->addWidget(DBGridNFs, 1);

    auto* totais = new QHBoxLayout;
    const auto total = [this, totais](const char* nome) {
        QLabel* l = MakeLabel(this, nome, QString());
        totais->addWidget(l);
        totais->addSpacing(16);
        return l;
    };
    LbQtde = total("LbQtde");
    LbVlr_ISS = total("LbVlr_ISS");
    LbVlr_INSS = total("LbVlr_INSS");
    LbVlr_IR = total("LbVlr_IR");
    LbVlr_PCC = total("LbVlr_PCC");
    LbVlr_PCC->setToolTip(QStringLiteral("PIS, COFINS E CSLL(PCC)"));
    LbVlr_Total = total("LbVlr_Total");
    LbVlr_Liquido = total("LbVlr_Liquido");
    totais->addStretch(1);
    raiz->addLayout(totais);

    ConnectGuarded(CmbTipo_Pesquisa, &QComboBox::currentIndexChanged, this, [this](int i) { pTipoPesquisa(i); });
    ConnectGuarded(BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
    ConnectGuarded(EdCod_Cliente, &QLineEdit::editingFinished, this, [this] { pClienteDigitado(); });
    ConnectGuarded(LbPesqCliente, &QLabel::linkActivated, this, [this] { pPesquisaCliente(); });
    ConnectGuarded(DBGridNFs, &DBGrid::dblClicked, this, [this] { AbreNF(); });
    auto* copia = new QAction(DBGridNFs);
    copia->setShortcut(QKeySequence::Copy);
    copia->setShortcutContext(Qt::WidgetShortcut);
    DBGridNFs->addAction(copia);
    ConnectGuarded(copia, &QAction::triggered, this, [this] {
        if (!CdsNFs->Active() || CdsNFs->IsEmpty())
            return;
        pCopiaGridClipboard(DBGridNFs, true);
        MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
    });
    resize(1340, kMaxFormHeight);
}

QDate TFrmModNF_Emitidas::DataTrabalho() const
{
    return QDate::fromString(Hint(LbCalendario), QStringLiteral("dd/MM/yyyy"));
}

void TFrmModNF_Emitidas::FormShow()
{
    FormBase::FormShow();
    const Field* nome = DM1->CdsEmpConn->FindField(QStringLiteral("Nome"));
    LbEmpresa->setText(nome ? nome->AsString() : QString());
    const QDate hoje = fDtaDBServer().date();
    SetHint(LbCalendario, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    LbCalendario->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    m_filtro->Edit();
    m_filtro->FieldByName(QStringLiteral("Dta_Inicio"))->SetAsDateTime(hoje.startOfDay());
    m_filtro->FieldByName(QStringLiteral("Dta_Final"))->SetAsDateTime(hoje.startOfDay());
    m_filtro->Post();
    CmbTipo_Pesquisa->setCurrentIndex(0);
    pTipoPesquisa(0);
    pFiltrosHabilitados(true);
    DtpDta_Inicio->setFocus();
}

void TFrmModNF_Emitidas::pTipoPesquisa(int iTipo)
{
    const bool datas = iTipo < 2;
    DtpDta_Inicio->setVisible(datas);
    DtpDta_Final->setVisible(datas);
    EdNumInicial->setVisible(!datas);
    EdNumFinal->setVisible(!datas);
    LbInicio->setText(datas ? QStringLiteral("Data Inicial") : QStringLiteral("Número Inicial"));
    LbFinal->setText(datas ? QStringLiteral("Data Final") : QStringLiteral("Número Final"));
}

void TFrmModNF_Emitidas::pFiltrosHabilitados(bool bHab)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CmbTipo_Pesquisa, CkbCanceladas, DtpDta_Inicio, DtpDta_Final,
                                                      LbPesqCliente})
        w->setEnabled(bHab);
    for (QLineEdit* e : {EdNumInicial, EdNumFinal, EdCod_Cliente}) {
        e->setReadOnly(!bHab);
        SetReadOnlyLook(e, !bHab);
    }
    for (QLabel* l : {LbQtde, LbVlr_ISS, LbVlr_INSS, LbVlr_IR, LbVlr_PCC, LbVlr_Total, LbVlr_Liquido})
        l->setVisible(!bHab);
    BtnPesquisa->setText(bHab ? QStringLiteral("Pesquisa") : QStringLiteral("Nova Pesquisa"));
}

void TFrmModNF_Emitidas::pClienteDigitado()
{
    const QString texto = EdCod_Cliente->text().trimmed();
    if (texto.isEmpty()) {
        SetHint(LbCod_Cliente, QString());
        SetTag(LbCod_Cliente, 0);
        EdNome_Cliente->clear();
        return;
    }
    if (texto == Hint(LbCod_Cliente))
        return;
    SetTag(LbCod_Cliente, int(fLeClienteCodigo(EdCod_Cliente, LbCod_Cliente, EdNome_Cliente)));
}

void TFrmModNF_Emitidas::pPesquisaCliente()
{
    const auto escolha = fEscolhePessoaTitulo(false);
    if (!escolha)
        return;
    const QString id = QString::number(escolha->first);
    EdCod_Cliente->setText(id);
    SetHint(LbCod_Cliente, id);
    SetTag(LbCod_Cliente, escolha->first);
    EdNome_Cliente->setText(escolha->second);
}

void TFrmModNF_Emitidas::BtnPesquisaClick()
{
    if (BtnPesquisa->text() == QStringLiteral("Nova Pesquisa")) {
        CdsNFs->Close();
        pFiltrosHabilitados(true);
        return;
    }
    PesquisaNF p;
    p.Tipo = TipoPesquisaNF(CmbTipo_Pesquisa->currentIndex());
    if (!DtpDta_Inicio->Vazio())
        p.Inicio = fDataCampo(m_filtro, "Dta_Inicio");
    if (!DtpDta_Final->Vazio())
        p.Fim = fDataCampo(m_filtro, "Dta_Final");
    p.NumeroInicial = EdNumInicial->text();
    p.NumeroFinal = EdNumFinal->text();
    p.Cliente = Tag(LbCod_Cliente);
    p.Canceladas = CkbCanceladas->isChecked();
    p.Empresa = fEmpresaLogada();
    const FiltroNF f = fFiltroNFEmitidas(p);
    if (!f.Recusa.isEmpty()) {
        const bool datas = p.Tipo == TipoPesquisaNF::DataEmissao || p.Tipo == TipoPesquisaNF::DataFatura;
        QWidget* foco = datas ? static_cast<QWidget*>(DtpDta_Inicio) : (f.Foco == 1 ? EdNumFinal : EdNumInicial);
        foco->setFocus();
        MsgBoxAbort(f.Recusa);
    }
    CdsNFs->SetData(TDMComercialClient(DM1->SQLConn).fPesq_LoteFatura(f.Filtro, 3).decode());
    const struct {
        const char* campo;
        const char* titulo;
    } colunas[] = {{"Cod_NF", "Nº Nota Fiscal"}, {"Cod_NFe", "NF-e"}, {"ID_Pedido", "Nº Pedido"},
                   {"Dta_Fatura", "Data Fatura"}, {"Dta_Emissao", "Emissao NFe"}, {"Nome_Cliente", "Cliente"},
                   {"Nro_Docto", "Nº do CNPJ"}, {"Cod_Servico", "Código do Serviço"}, {"Pct_Aliquota", "Alíquota"},
                   {"Vlr_ISS", "Valor ISS"}, {"Vlr_PIS", "Valor PIS"}, {"Vlr_Cofins", "Valor Cofins"},
                   {"Vlr_CSLL", "Valor CSLL"}, {"Vlr_IR", "Valor IR"}, {"Vlr_INSS", "Valor INSS"},
                   {"Vlr_TxAdm", "Taxa Administrativa"}, {"Vlr_Total", "Valor Total"}, {"Vlr_Liquido", "Valor Líquido"}};
    QStringList campos, titulos;
    for (const auto& c : colunas) {
        if (CdsNFs->FindField(QString::fromLatin1(c.campo))) {
            campos << QString::fromLatin1(c.campo);
            titulos << QString::fromUtf8(c.titulo);
        }
    }
    pFormatoValores(CdsNFs);
    if (Field* a = CdsNFs->FindField(QStringLiteral("Pct_Aliquota")))
        a->SetDisplayFormat(QStringLiteral("##0.00%"));
    if (Field* d = CdsNFs->FindField(QStringLiteral("Nro_Docto")))
        d->SetEditMask(QString::fromLatin1(kMascaraCNPJGrade));
    DBGridNFs->SetColumns(campos, titulos);
    const TotaisNF t = fTotaisNF(CdsNFs);
    LbQtde->setText(QStringLiteral("Quantidade: %1").arg(t.Qtde));
    LbVlr_ISS->setText(QStringLiteral("Valor ISS: ") + fTextoMoeda(t.ISS));
    LbVlr_INSS->setText(QStringLiteral("Valor INSS: ") + fTextoMoeda(t.INSS));
    LbVlr_IR->setText(QStringLiteral("Valor IR: ") + fTextoMoeda(t.IR));
    LbVlr_PCC->setText(QStringLiteral("Valor PCC: ") + fTextoMoeda(t.PCC));
    LbVlr_Total->setText(QStringLiteral("Total: ") + fTextoMoeda(t.Total));
    LbVlr_Liquido->setText(QStringLiteral("Total Líquido: ") + fTextoMoeda(t.Liquido));
    pFiltrosHabilitados(false);
}

void TFrmModNF_Emitidas::AbreNF()
{
    if (!CdsNFs->Active() || CdsNFs->IsEmpty())
        return;
    auto* cdsNF = new ClientDataSet;
    const auto libera = qScopeGuard([cdsNF] { delete cdsNF; });
    cdsNF->SetRemoteServer(DM1->DMComercial);
    cdsNF->SetProviderName(QStringLiteral("DspNF"));
    cdsNF->FetchParams();
    cdsNF->params().ParamByName(QStringLiteral("ID_NF")).value = fValorCampo(CdsNFs, "ID_NF");
    cdsNF->Open();
    if (cdsNF->IsEmpty())
        return;
    auto* f = new TFrmNF(CdsNFs, cdsNF, DataTrabalho(), this);
    const auto liberaForm = qScopeGuard([f] { delete f; });
    ShowModal(f);
}

} // namespace vemo

#include "moc_UModNF_Emitidas.cpp"
