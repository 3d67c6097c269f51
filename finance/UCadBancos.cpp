#include "UCadBancos.h"

#include "UCadBanc_Carteiras.h"
#include "UCadBanc_Ocorrencias.h"
#include "UFinanceiroRegras.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UControlesPessoa.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

const char* const kCamposAbatimento[] = {"Abat_Ate", "Dias_AbatAte", "Abat_AteVenc"};
// The fine and the late interest, each with its unit.
const std::pair<const char*, const char*> kTaxas[] = {{"Multa_AposVenc", "Uni_MultaAposVenc"},
                                                      {"Juros_DiaAtraso", "Uni_JurosDiaAtraso"}};

Currency valorMoeda(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? Currency() : f->AsCurrency();
}

// A code column of a list shown in the grid as the text of its item: a
// calculated field beside it (sCampo + "Calc").
void pTextoItem(ClientDataSet& ds, const char* sCampo, const QString& sRotulo, const QStringList& Itens)
{
    const QString campo = QString::fromLatin1(sCampo);
    Field* texto = ds.AddField(campo + QStringLiteral("Calc"), FieldType::String, 20, FieldKind::Calculated);
    texto->SetDisplayLabel(sRotulo);
    const auto anterior = ds.OnCalcFields;
    ds.OnCalcFields = [campo, Itens, anterior](ClientDataSet& d) {
        if (anterior)
            anterior(d);
        const Field* f = d.FieldByName(campo);
        d.FieldByName(campo + QStringLiteral("Calc"))->SetAsString(f->IsNull() ? QString() : Itens.value(f->AsInteger()).trimmed());
    };
}

void pCamposCarteiras(ClientDataSet& ds)
{
    pAdicionaCampos(ds, {
                            {"ID_Carteira", FieldType::SmallInt, 0, "ID"},
                            {"Cod_Banco", FieldType::String, 3, "Banco", false, false, true},
                            {"Cod_Carteira", FieldType::String, 3, "Código Carteira", true, false, true},
                            {"Cod_Variacao", FieldType::String, 3, "Variação", true},
                            {"Descricao", FieldType::String, 50, "Descrição", true, false, true},
                            {"Vlr_TxBancoBx", FieldType::Currency, 0, "Valor Despesas de Cobrança"},
                            {"Vlr_TxAdm", FieldType::Currency, 0, "Taxas Administrativas Cobrada do Cliente"},
                            {"Obs", FieldType::Memo, 0, "Observação"},
                            {"ID_EspecieDocumento", FieldType::SmallInt, 0, "Espécie do Documento"},
                            {"CNAB_Remessa", FieldType::SmallInt, 0, "Gera Remessa CNAB"},
                            {"CNAB_Retorno", FieldType::SmallInt, 0, "Recebe Retorno CNAB"},
                            {"Aceite_Docto", FieldType::SmallInt, 0, "Aceite"},
                            {"Impr_Boleto", FieldType::SmallInt, 0, "Emissão do Boleto"},
                            {"Prz_Compensacao", FieldType::SmallInt, 0, "Prazo para Compensação (Dias)"},
                            {"Com_Registro", FieldType::SmallInt, 0, "Com Registro", true},
                        });
    pCamposAuditoria(ds);
    for (const char* valor : {"Vlr_TxBancoBx", "Vlr_TxAdm"}) {
        ds.FieldByName(QString::fromLatin1(valor))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        ds.FieldByName(QString::fromLatin1(valor))->SetEditFormat(QStringLiteral("0.00"));
    }
    pCampoData(ds, "Dta_Cad");
    pTextoItem(ds, "Com_Registro", QStringLiteral("Com Registro"), fItensSimNao());
}

void pCamposOcorrencias(ClientDataSet& ds)
{
    pAdicionaCampos(ds, {
                            {"ID_BancOcorrencia", FieldType::SmallInt, 0, "ID"},
                            {"Cod_Banco", FieldType::String, 3, "Banco", false, false, true},
                            {"Cod_Comando", FieldType::String, 3, "Comando", true},
                            {"Cod_Ocorrencia", FieldType::String, 3, "Código", true, false, true},
                            {"Descricao", FieldType::String, 100, "Descrição", true, false, true},
                            {"Tipo_Ocorrencia", FieldType::SmallInt, 0, "Tipo"},
                            {"Tipo_Operacao", FieldType::SmallInt, 0, "Tipo da Operação", true},
                        });
    pCamposAuditoria(ds);
    ds.FieldByName(QStringLiteral("Cod_Ocorrencia"))->SetDisplayLabel(QStringLiteral("Código Ocorrência"));
    ds.FieldByName(QStringLiteral("Cod_Comando"))->SetDisplayLabel(QStringLiteral("Código Comando"));
    pTextoItem(ds, "Tipo_Operacao", QStringLiteral("Tipo da Operação"), fItensTipoOperacao());
}

// Changing a list is changing the bank: the edit right of module 118.
void pDireitoListas()
{
    fPermissao(1, 118, 0, nivModulo, opAlterar, true, true);
}

// A parameter of the collection group: its caption, the edit, the unit list
// and the text after it.
void pLinhaCobranca(QGridLayout* g, QWidget* pai, int linha, const QString& antes, DBEdit* edit, DBIndexComboBox* unidade,
                    const QString& depois)
{
    g->addWidget(new QLabel(antes, pai), linha, 0);
    g->addWidget(edit, linha, 1);
    if (unidade)
        g->addWidget(unidade, linha, 2);
    if (!depois.isEmpty())
        g->addWidget(new QLabel(depois, pai), linha, 3, 1, 3);
}

} // namespace

TFrmCadBancos::TFrmCadBancos(QWidget* parent) : TFrmCadastro(118, parent)
{
    setObjectName(QStringLiteral("FrmCadBancos"));
    SetCaption(QStringLiteral("Bancos"));
    // The key is the bank's own code, typed for a new bank.
    LbID->setText(QStringLiteral("Código Banco"));
    DBEdCod_Banco = DBEdID;
    DBEdCod_Banco->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{0,3}")),
                                                                DBEdCod_Banco));
    SetChaveDigitada();
    DBEdNome = Campo<DBEdit>("LbNome", QStringLiteral("Nome"), "DBEdNome", "Nome", 0, 1, 2);
    DBCkbStatus = CampoStatus(0, 3);
    DBEdSite = Campo<DBEdit>("LbSite", QStringLiteral("Site"), "DBEdSite", "Site", 1, 0, 2);
    LbAbrir = Controle<QLabel>("LbAbrir", 1, 2);
    LbAbrir->setText(QStringLiteral("<a href=\"#\">Abrir</a>"));
    pLigaLinkEndereco(LbAbrir, DBEdSite, fUrlSite);

    Rotulo("LbLogotipo", QStringLiteral("Logotipo 166 x 95"), 1, 3);
    ImgLogotipo = MakeNamed<DBImage>(PanelDados, "ImgLogotipo");
    ImgLogotipo->setDataSource(DsPadrao);
    ImgLogotipo->setDataField(QStringLiteral("Logotipo"));
    ImgLogotipo->setFixedSize(166, 95);
    ImgLogotipo->setFrameShape(QFrame::Box);
    ImgLogotipo->setFocusPolicy(Qt::StrongFocus);
    ImgLogotipo->setToolTip(QStringLiteral("Duplo clique: escolher o logotipo. Delete: retirá-lo."));
    ImgLogotipo->installEventFilter(this);
    GradeDados->addWidget(ImgLogotipo, 3, 3, 3, 1, Qt::AlignTop);

    // The bank's collection parameters.
    GbCobranca = MakeNamed<QGroupBox>(PanelDados, "GbCobranca");
    GbCobranca->setTitle(QStringLiteral("Parâmetros de Cobrança"));
    GradeDados->addWidget(GbCobranca, 4, 0, 3, 3);
    auto* gc = new QGridLayout(GbCobranca);
    gc->setHorizontalSpacing(6);
    gc->setVerticalSpacing(4);
    const auto edit = [this](const char* nome, const char* campo, int largura) {
        auto* e = MakeNamed<DBEdit>(GbCobranca, nome);
        e->setDataSource(DsPadrao);
        e->setDataField(QString::fromLatin1(campo));
        e->setFixedWidth(largura);
        return e;
    };
    const auto unidade = [this](const char* nome, const char* campo) {
        auto* c = MakeNamed<DBIndexComboBox>(GbCobranca, nome);
        c->addItems(fItensUnidade());
        c->setDataSource(DsPadrao);
        c->setDataField(QString::fromLatin1(campo));
        c->setFixedWidth(60);
        return c;
    };
    DBEdAbat_Ate = edit("DBEdAbat_Ate", "Abat_Ate", 90);
    CmbUni_AbatAte = unidade("CmbUni_AbatAte", "Uni_AbatAte");
    DBEdDias_AbatAte = edit("DBEdDias_AbatAte", "Dias_AbatAte", 50);
    gc->addWidget(new QLabel(QStringLiteral("Conceder Abatimento de"), GbCobranca), 0, 0);
    gc->addWidget(DBEdAbat_Ate, 0, 1);
    gc->addWidget(CmbUni_AbatAte, 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Para Pagamento Até"), GbCobranca), 0, 3);
    gc->addWidget(DBEdDias_AbatAte, 0, 4);
    gc->addWidget(new QLabel(QStringLiteral("Dias Antecipado"), GbCobranca), 0, 5);
    DBEdAbat_AteVenc = edit("DBEdAbat_AteVenc", "Abat_AteVenc", 90);
    CmbUni_AbatAteVenc = unidade("CmbUni_AbatAteVenc", "Uni_AbatAteVenc");
    pLinhaCobranca(gc, GbCobranca, 1, QStringLiteral("Conceder Abatimento de"), DBEdAbat_AteVenc, CmbUni_AbatAteVenc,
                   QStringLiteral("Para Pagamento Até o Vencimento"));
    DBEdDesc_AteVenc = edit("DBEdDesc_AteVenc", "Desc_AteVenc", 90);
    CmbUni_DescAteVenc = unidade("CmbUni_DescAteVenc", "Uni_DescAteVenc");
    pLinhaCobranca(gc, GbCobranca, 2, QStringLiteral("Conceder Desconto de"), DBEdDesc_AteVenc, CmbUni_DescAteVenc,
                   QStringLiteral("Para Pagamento Até o Vencimento"));
    DBEdMulta_AposVenc = edit("DBEdMulta_AposVenc", "Multa_AposVenc", 90);
    CmbUni_MultaAposVenc = unidade("CmbUni_MultaAposVenc", "Uni_MultaAposVenc");
    pLinhaCobranca(gc, GbCobranca, 3, QStringLiteral("Cobrar Multa de"), DBEdMulta_AposVenc, CmbUni_MultaAposVenc,
                   QStringLiteral("Após o Vencimento"));
    DBEdJuros_DiaAtraso = edit("DBEdJuros_DiaAtraso", "Juros_DiaAtraso", 90);
    CmbUni_JurosDiaAtraso = unidade("CmbUni_JurosDiaAtraso", "Uni_JurosDiaAtraso");
    pLinhaCobranca(gc, GbCobranca, 4, QStringLiteral("Cobrar Juros de Mora"), DBEdJuros_DiaAtraso, CmbUni_JurosDiaAtraso,
                   QStringLiteral("por Dia de Atraso (Ao Dia)"));
    DBEdDias_Protestar = edit("DBEdDias_Protestar", "Dias_Protestar", 50);
    pLinhaCobranca(gc, GbCobranca, 5, QStringLiteral("Protestar em Dias"), DBEdDias_Protestar, nullptr, QString());
    gc->setColumnStretch(6, 1);

    // The lists.
    PgcBancos = MakeNamed<QTabWidget>(PanelDados, "PgcBancos");
    GradeDados->addWidget(PgcBancos, 14, 0, 1, 4);
    Carteiras = pCriaLista(0, "Carteiras", QStringLiteral("Carteiras de Cobrança"));
    OcorRemessa = pCriaLista(1, "OcorRemessa", QStringLiteral("Ocorrências de Remessa"));
    OcorRetorno = pCriaLista(2, "OcorRetorno", QStringLiteral("Ocorrências de Retorno"));
    ConnectGuarded(PgcBancos, &QTabWidget::currentChanged, this, [this] { pMudouPagina(); });

    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(14, 1);

    AdicionaUnicoSeAlterado(QStringLiteral("Cod_Banco"), QStringLiteral("Nome"),
                            QStringLiteral("Banco já está cadastrado no seu sistema."));
    AdicionaUnicoSeAlterado(QStringLiteral("Nome"), QStringLiteral("Nome"),
                            QStringLiteral("Banco já está cadastrado no seu sistema."));
    for (Lista* l : Listas())
        AdicionaDetalhe(l->Cds, QStringLiteral("Cod_Banco"));
    resize(860, 660);
}

TFrmCadBancos::Lista TFrmCadBancos::pCriaLista(int iTipo, const char* sNome, const QString& sTitulo)
{
    Lista l;
    l.iTipo = iTipo;
    const QByteArray nome(sNome);
    l.Tab = MakeNamed<QWidget>(PgcBancos, ("Tbs" + nome).constData());
    PgcBancos->addTab(l.Tab, sTitulo);
    l.Cds = new ClientDataSet(this);
    l.Cds->setObjectName(QStringLiteral("CdsBanc_") + QLatin1String(sNome));
    l.Cds->SetProviderName(QStringLiteral("DspBanc_") + QLatin1String(sNome));
    l.Cds->SetRemoteServer(DM1->DMBancos);
    if (iTipo == 0)
        pCamposCarteiras(*l.Cds);
    else
        pCamposOcorrencias(*l.Cds);
    l.Cds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    l.Ds = new DataSource(l.Cds, this);
    l.Grid = MakeNamed<DBGrid>(l.Tab, ("DBGrid" + nome).constData());
    l.Grid->setDataSource(l.Ds);
    l.Grid->SetReadOnly(true);
    l.Grid->SetMultiSelect(true);
    l.Grid->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(l.Grid);
    if (iTipo == 0)
        l.Grid->SetColumns({QStringLiteral("Cod_Carteira"), QStringLiteral("Cod_Variacao"), QStringLiteral("Descricao"),
                            QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad"), QStringLiteral("Com_RegistroCalc")},
                           {QStringLiteral("Código"), QStringLiteral("Variação"), QStringLiteral("Descrição"),
                            QStringLiteral("Cadastro"), QStringLiteral("Hora"), QStringLiteral("Com Registro")});
    else
        l.Grid->SetColumns({QStringLiteral("Cod_Comando"), QStringLiteral("Cod_Ocorrencia"), QStringLiteral("Descricao"),
                            QStringLiteral("Tipo_OperacaoCalc")},
                           {QStringLiteral("Comando"), QStringLiteral("Código"), QStringLiteral("Descrição"),
                            QStringLiteral("Tipo da Operação")});
    l.BtnIncluir = MakeButton(l.Tab, ("BtnIn" + nome).constData(), QStringLiteral("&Incluir"));
    l.BtnEditar = MakeButton(l.Tab, ("BtnEd" + nome).constData(), QStringLiteral("&Editar"));
    l.BtnExcluir = MakeButton(l.Tab, ("BtnEx" + nome).constData(), QStringLiteral("&Excluir"));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(l.BtnIncluir);
    botoes->addWidget(l.BtnEditar);
    botoes->addWidget(l.BtnExcluir);
    botoes->addStretch(1);
    auto* layout = new QHBoxLayout(l.Tab);
    layout->addWidget(l.Grid, 1);
    layout->addLayout(botoes);
    const int indice = iTipo;
    for (QPushButton* b : {l.BtnIncluir, l.BtnEditar, l.BtnExcluir})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, indice, b] { pAcaoLista(*Listas()[indice], b); });
    ConnectGuarded(l.Grid, &DBGrid::dblClicked, this, [this, indice] {
        Lista& lista = *Listas()[indice];
        if (lista.Cds->Active() && !lista.Cds->IsEmpty())
            pAcaoLista(lista, lista.BtnEditar);
    });
    return l;
}

QString TFrmCadBancos::fCodigo() const
{
    return Cadastro()->FieldByName(QStringLiteral("Cod_Banco"))->AsString().trimmed();
}

void TFrmCadBancos::pNovoRegistro()
{
    for (const char* unidade : {"Uni_AbatAte", "Uni_AbatAteVenc", "Uni_DescAteVenc", "Uni_MultaAposVenc", "Uni_JurosDiaAtraso"})
        Cadastro()->FieldByName(QString::fromLatin1(unidade))->SetAsInteger(0);
}

void TFrmCadBancos::pRegistroMostrado()
{
    m_existente = Gravado();
    pHabDBEdit(DBEdCod_Banco, !m_existente);
    for (const char* campo : kCamposAbatimento)
        Cadastro()->FieldByName(QString::fromLatin1(campo))->OnChange = [this](Field&) { pRegraAbatimento(); };
    pRegraAbatimento();
    for (const auto& [taxa, unidade] : kTaxas)
        Cadastro()->FieldByName(QString::fromLatin1(unidade))->OnChange = [this](Field&) { pRegraUnidades(); };
    pRegraUnidades();
    PgcBancos->setTabVisible(PgcBancos->indexOf(OcorRemessa.Tab), m_existente);
    PgcBancos->setTabVisible(PgcBancos->indexOf(OcorRetorno.Tab), m_existente);
    PgcBancos->setCurrentWidget(Carteiras.Tab);
    pAbreLista(Carteiras);
    pHabBotoes();
}

void TFrmCadBancos::pRegraAbatimento()
{
    const ClientDataSet* ds = Cadastro();
    const Field* dias = ds->FieldByName(QStringLiteral("Dias_AbatAte"));
    const AbatimentosEditaveis r = fAbatimentosEditaveis(valorMoeda(ds, "Abat_Ate"), dias->IsNull() ? 0 : dias->AsInteger(),
                                                         valorMoeda(ds, "Abat_AteVenc"));
    pHabDBEdit(DBEdAbat_Ate, r.bAntecipado);
    pHabDBEdit(DBEdDias_AbatAte, r.bAntecipado);
    CmbUni_AbatAte->setEnabled(r.bAntecipado);
    pHabDBEdit(DBEdAbat_AteVenc, r.bVencimento);
    CmbUni_AbatAteVenc->setEnabled(r.bVencimento);
}

void TFrmCadBancos::pRegraUnidades()
{
    ClientDataSet* ds = Cadastro();
    for (const auto& [taxa, unidade] : kTaxas) {
        const Field* u = ds->FieldByName(QString::fromLatin1(unidade));
        const FormatoTaxa formato = fFormatoTaxa(u->IsNull() ? 0 : u->AsInteger());
        Field* f = ds->FieldByName(QString::fromLatin1(taxa));
        f->SetDisplayFormat(formato.sExibicao);
        f->SetEditFormat(formato.sEdicao);
    }
    // The boxes show their values again in the new format.
    DBEdMulta_AposVenc->setDataField(QStringLiteral("Multa_AposVenc"));
    DBEdJuros_DiaAtraso->setDataField(QStringLiteral("Juros_DiaAtraso"));
}

void TFrmCadBancos::pValidaRegistro()
{
    // The abatement that may not be typed is stored as 0 (its days empty):
    // the due-date one first, so that of two typed the early one stays.
    ClientDataSet* ds = Cadastro();
    const Field* dias = ds->FieldByName(QStringLiteral("Dias_AbatAte"));
    const auto regra = [&] {
        return fAbatimentosEditaveis(valorMoeda(ds, "Abat_Ate"), dias->IsNull() ? 0 : dias->AsInteger(),
                                     valorMoeda(ds, "Abat_AteVenc"));
    };
    if (!regra().bVencimento && !valorMoeda(ds, "Abat_AteVenc").isZero())
        ds->FieldByName(QStringLiteral("Abat_AteVenc"))->SetAsCurrency(Currency());
    if (!regra().bAntecipado) {
        ds->FieldByName(QStringLiteral("Abat_Ate"))->SetAsCurrency(Currency());
        ds->FieldByName(QStringLiteral("Dias_AbatAte"))->Clear();
    }
    // Empty amounts are stored as 0.
    for (const char* valor : {"Abat_Ate", "Abat_AteVenc", "Desc_AteVenc", "Multa_AposVenc", "Juros_DiaAtraso"}) {
        Field* f = ds->FieldByName(QString::fromLatin1(valor));
        if (f->IsNull())
            f->SetAsCurrency(Currency());
    }
}

void TFrmCadBancos::pRegistroGravado()
{
    pHabDBEdit(DBEdCod_Banco, false);
    for (Lista* l : Listas()) {
        if (l->Cds->Active())
            pAbreLista(*l);
    }
    pHabBotoes();
}

void TFrmCadBancos::pAbreLista(Lista& L)
{
    ClientDataSet* cds = L.Cds;
    cds->Close();
    if (cds->params().isEmpty())
        cds->FetchParams();
    const QString codigo = fCodigo();
    cds->params()[0].value = Gravado() && !codigo.isEmpty() ? codigo : QStringLiteral("-1");
    cds->Open();
}

void TFrmCadBancos::pHabBotoes()
{
    for (Lista* l : Listas()) {
        const bool linhas = l->Cds->Active() && !l->Cds->IsEmpty();
        l->BtnEditar->setEnabled(linhas);
        l->BtnExcluir->setEnabled(linhas);
    }
}

void TFrmCadBancos::pMudouPagina()
{
    for (Lista* l : Listas()) {
        if (PgcBancos->currentWidget() != l->Tab)
            continue;
        // Opened on its first display, and again once the bank has its code.
        const bool semCodigo = l->Cds->Active() && !l->Cds->params().isEmpty()
                               && l->Cds->params()[0].value.toString() == QLatin1String("-1");
        if (!l->Cds->Active() || (semCodigo && Gravado()))
            pAbreLista(*l);
    }
    pHabBotoes();
}

void TFrmCadBancos::pAcaoLista(Lista& L, QPushButton* Sender)
{
    const auto habilita = qScopeGuard([this] { pHabBotoes(); });
    // A bank being changed is saved first (a new one: its lists open with its code).
    if (Cadastro()->IsEditing()) {
        const bool novo = !Gravado();
        pSalvaAntes();
        if (novo)
            pAbreLista(L);
    }
    if (!L.Cds->Active())
        pAbreLista(L);
    pDireitoListas();
    if (Sender == L.BtnExcluir) {
        if (!L.Cds->IsEmpty())
            pExcluiSelecionados(L.Cds, L.Grid, true);
        return;
    }
    if (Sender == L.BtnIncluir) {
        L.Cds->Append();
        L.Cds->FieldByName(QStringLiteral("Cod_Banco"))->SetAsString(fCodigo());
        if (L.iTipo > 0) {
            L.Cds->FieldByName(QStringLiteral("Tipo_Ocorrencia"))->SetAsInteger(L.iTipo);
            L.Cds->FieldByName(QStringLiteral("Tipo_Operacao"))->SetAsInteger(1);
        }
    } else if (L.Cds->IsEmpty()) {
        return;
    }
    int resultado = mrCancel;
    if (L.iTipo == 0) {
        TFrmCadBanc_Carteiras frm(this);
        frm.DsCarteira->SetDataSet(L.Cds);
        resultado = ShowModal(&frm);
    } else {
        TFrmCadBanc_Ocorrencias frm(this);
        frm.Tipo = L.iTipo;
        frm.DsOcorrencia->SetDataSet(L.Cds);
        resultado = ShowModal(&frm);
    }
    // The list as the server keeps it (registration date and time), on the row saved.
    if (resultado == mrOk) {
        const QString chave = L.iTipo == 0 ? QStringLiteral("ID_Carteira") : QStringLiteral("ID_BancOcorrencia");
        const QVariant id = L.Cds->FieldByName(chave)->Value();
        pAbreLista(L);
        L.Cds->Locate(chave, id);
    }
}

void TFrmCadBancos::ImgLogotipoDblClick()
{
    const QString arquivo = fEscolheArquivo(this, QStringLiteral("Capturar Logo"), QStringLiteral("All (*.bmp)"));
    if (arquivo.isEmpty())
        return;
    QImageReader leitor(arquivo);
    if (!leitor.canRead() || leitor.read().isNull())
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    ImgLogotipo->LoadFromFile(arquivo);
}

bool TFrmCadBancos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ImgLogotipo) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Guard([this] { ImgLogotipoDblClick(); });
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            Guard([this] {
                Cadastro()->Edit();
                Cadastro()->FieldByName(QStringLiteral("Logotipo"))->Clear();
            });
            return true;
        }
    }
    return TFrmCadastro::eventFilter(watched, event);
}

void TFrmCadBancos::FormClose()
{
    if (ClientDataSet* ds = Cadastro()) {
        for (const char* campo : kCamposAbatimento)
            ds->FieldByName(QString::fromLatin1(campo))->OnChange = nullptr;
        for (const auto& [taxa, unidade] : kTaxas)
            ds->FieldByName(QString::fromLatin1(unidade))->OnChange = nullptr;
    }
    TFrmCadastro::FormClose();
}

void TFrmCadBancos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsBancos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {
                                {"Cod_Banco", FieldType::String, 3, "Código Banco", true, true, true},
                                {"Nome", FieldType::String, 150, "Nome", true, true, true},
                                {"Site", FieldType::String, 50, "Site", true},
                                {"Logotipo", FieldType::Blob, 0, "Logotipo"},
                                {"Abat_Ate", FieldType::Currency, 0, "Abatimento Antecipado"},
                                {"Uni_AbatAte", FieldType::SmallInt, 0, "Unidade"},
                                {"Dias_AbatAte", FieldType::SmallInt, 0, "Dias Antecipado"},
                                {"Abat_AteVenc", FieldType::Currency, 0, "Abatimento Até o Vencimento"},
                                {"Uni_AbatAteVenc", FieldType::SmallInt, 0, "Unidade"},
                                {"Desc_AteVenc", FieldType::Currency, 0, "Desconto Até o Vencimento"},
                                {"Uni_DescAteVenc", FieldType::SmallInt, 0, "Unidade"},
                                {"Multa_AposVenc", FieldType::Currency, 0, "Multa"},
                                {"Uni_MultaAposVenc", FieldType::SmallInt, 0, "Unidade"},
                                {"Juros_DiaAtraso", FieldType::Currency, 0, "Juros ao Dia"},
                                {"Uni_JurosDiaAtraso", FieldType::SmallInt, 0, "Unidade"},
                                {"Dias_Protestar", FieldType::SmallInt, 0, "Protestar em Dias"},
                            });
        pCamposAuditoria(ds);
        for (const char* valor : {"Abat_Ate", "Abat_AteVenc", "Desc_AteVenc"}) {
            ds.FieldByName(QString::fromLatin1(valor))->SetDisplayFormat(QStringLiteral("#,##0.00"));
            ds.FieldByName(QString::fromLatin1(valor))->SetEditFormat(QStringLiteral("0.00"));
        }
        for (const char* taxa : {"Multa_AposVenc", "Juros_DiaAtraso"}) {
            ds.FieldByName(QString::fromLatin1(taxa))->SetDisplayFormat(QStringLiteral("##0.000%"));
            ds.FieldByName(QString::fromLatin1(taxa))->SetEditFormat(QStringLiteral("##0.000"));
        }
    });
}

} // namespace vemo

#include "moc_UCadBancos.cpp"
