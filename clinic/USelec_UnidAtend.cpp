/*
 * Searches the attendance units, lists them and shows the settings of the current one, so that the
 * opener can read the chosen row after OK. The radio groups, the name edit and the state and city
 * combos all lead to pPesquisa, which gathers the criteria, has fSQLUnidAtend build the statement
 * and loads CdsUnidAtend. Moving through that dataset runs CdsUnidAtendAfterScroll, which fills
 * the settings panel and enables Confirmar only when there is a row. The user's kind, client
 * setting and contract come from the shared datasets of DM1 at each search.
 */
#include "USelec_UnidAtend.h"

#include "UFilaAtendimento.h"

#include "USelec_UnidAtendRegras.h"

#include "clients/UFornecedoresRegras.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace vemo {

using namespace clinic;

namespace {

// A value of the current row as text, trimmed (empty for NULL or a missing column).
QString textoUnidade(const ClientDataSet* ds, const char* campo)
{
    return fTextoLista(ds, campo).trimmed();
}

// An hhmm column shown "08:00" (empty without a value).
QString hora(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorLista(ds, campo);
    // NULL is tested first because toInt would turn it into 0 and show it as a time; a stored 800
    // gives "08:00".
    return v.isNull() ? QString() : clients::fHoraHHMM(v.toInt());
}

// Reads an integer from one of the session's datasets. A null or closed dataset, no rows, a
// missing column and NULL all give 0, so callers treat 0 as "none" and need no checks of their
// own.
int logado(ClientDataSet* ds, const char* campo)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const Field* f = ds->FindField(QLatin1String(campo));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The id becomes the button's number in the group: it is what checkedId returns, and so the value
// TipoUnidade or TipoPesquisa puts in the search.
QRadioButton* radio(QGroupBox* grupo, QButtonGroup* botoes, const char* nome, const QString& texto, int id)
{
    auto* r = MakeNamed<QRadioButton>(grupo, nome);
    r->setText(texto);
    botoes->addButton(r, id);
    return r;
}

// A value label of the attendance panel, with its caption left of it.
QLabel* info(QGroupBox* grupo, QGridLayout* g, const char* nome, const QString& legenda, int linha, int coluna)
{
    // Each entry takes two grid columns, the caption in coluna and the value in coluna + 1; that
    // is why the panel's two blocks are placed at columns 0 and 2.
    g->addWidget(new QLabel(legenda, grupo), linha, coluna);
    QLabel* l = MakeNamed<QLabel>(grupo, nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    g->addWidget(l, linha, coluna + 1);
    return l;
}

} // namespace

// Builds the controls and connects them but loads no data: the first search is left to FormShow,
// and the states and cities are read when the region search needs them.
TFrmSelec_UnidAtend::TFrmSelec_UnidAtend(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmSelec_UnidAtend"));
    SetCaption(QStringLiteral("Agendamento de Consulta - Unidades de Atendimento"));

    CdsUnidAtend = new ClientDataSet(this);
    CdsUnidAtend->setObjectName(QStringLiteral("CdsUnidAtend"));
    CdsUnidAtend->AfterScroll = [this](ClientDataSet&) { Guard([this] { CdsUnidAtendAfterScroll(); }); };
    DsUnidAtend = new DataSource(CdsUnidAtend, this);
    CdsUF = new ClientDataSet(this);
    CdsUF->setObjectName(QStringLiteral("CdsUF"));
    CdsMunicipios = new ClientDataSet(this);
    CdsMunicipios->setObjectName(QStringLiteral("CdsMunicipios"));

    auto* titulo = MakeLabel(this, "LbTitulo", QStringLiteral("Unidades de Atendimento"));
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSizeF(ft.pointSizeF() + 3);
    titulo->setFont(ft);

    RgpTipoUnidAtend = MakeNamed<QGroupBox>(this, "RgpTipoUnidAtend");
    RgpTipoUnidAtend->setTitle(QStringLiteral("Tipo de Unidade"));
    BtgTipoUnidAtend = new QButtonGroup(this);
    RbUnidProprias = radio(RgpTipoUnidAtend, BtgTipoUnidAtend, "RbUnidProprias", QStringLiteral("Unidades Próprias"), 0);
    RbRedeCredenciada =
        radio(RgpTipoUnidAtend, BtgTipoUnidAtend, "RbRedeCredenciada", QStringLiteral("Rede Credenciada"), 1);
    // Checking a button from code does not emit idClicked, so these defaults start no search.
    RbUnidProprias->setChecked(true);
    auto* lu = new QHBoxLayout(RgpTipoUnidAtend);
    lu->addWidget(RbUnidProprias);
    lu->addWidget(RbRedeCredenciada);

    RgpTipoPesquisa = MakeNamed<QGroupBox>(this, "RgpTipoPesquisa");
    RgpTipoPesquisa->setTitle(QStringLiteral("Pesquisa por"));
    BtgTipoPesquisa = new QButtonGroup(this);
    RbNome = radio(RgpTipoPesquisa, BtgTipoPesquisa, "RbNome", QStringLiteral("Nome"), 0);
    RbRegiao = radio(RgpTipoPesquisa, BtgTipoPesquisa, "RbRegiao", QStringLiteral("Região"), 1);
    RbNome->setChecked(true);
    auto* lp = new QHBoxLayout(RgpTipoPesquisa);
    lp->addWidget(RbNome);
    lp->addWidget(RbRegiao);

    // The name panel and the region panel take the same place.
    auto* paineis = MakeNamed<QWidget>(this, "PnlPesquisa");
    // FormShow and pMostraPainel reach this layout through PnlNome's parent, so PnlNome must stay
    // a direct child of paineis and the stacked layout must stay the layout of paineis.
    auto* pilha = new QStackedLayout(paineis);
    PnlNome = MakeNamed<QWidget>(paineis, "PnlNome");
    EdPesquisa = MakeNamed<QLineEdit>(PnlNome, "EdPesquisa");
    EdPesquisa->setMaxLength(100);
    auto* ln = new QVBoxLayout(PnlNome);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->addWidget(MakeLabel(PnlNome, "LbPesquisa", QStringLiteral("Nome (Enter pesquisa)")));
    ln->addWidget(EdPesquisa);
    PnlRegiao = MakeNamed<QWidget>(paineis, "PnlRegiao");
    LbUF = MakeLabel(PnlRegiao, "LbUF", QStringLiteral("Estado"));
    DBLkpCmbUF = MakeNamed<DBLookupComboBox>(PnlRegiao, "DBLkpCmbUF");
    // The combos show the list field but yield the key: the state's UF and the city's
    // Cod_Municipio, the values pPesquisa binds.
    DBLkpCmbUF->SetListDataSet(CdsUF);
    DBLkpCmbUF->SetKeyField(QStringLiteral("UF"));
    DBLkpCmbUF->SetListField(QStringLiteral("Estado"));
    DBLkpCmbUF->setMinimumWidth(220);
    LbCidade = MakeLabel(PnlRegiao, "LbCidade", QStringLiteral("Cidade"));
    DBLkpCmbCidade = MakeNamed<DBLookupComboBox>(PnlRegiao, "DBLkpCmbCidade");
    DBLkpCmbCidade->SetListDataSet(CdsMunicipios);
    DBLkpCmbCidade->SetKeyField(QStringLiteral("Cod_Municipio"));
    DBLkpCmbCidade->SetListField(QStringLiteral("Municipio"));
    DBLkpCmbCidade->setMinimumWidth(260);
    auto* lr = new QGridLayout(PnlRegiao);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(LbUF, 0, 0);
    lr->addWidget(DBLkpCmbUF, 1, 0);
    lr->addWidget(LbCidade, 0, 1);
    lr->addWidget(DBLkpCmbCidade, 1, 1);
    lr->setColumnStretch(1, 1);
    pilha->addWidget(PnlNome);
    pilha->addWidget(PnlRegiao);

    DBGridUnidAtend = MakeNamed<DBGrid>(this, "DBGridUnidAtend");
    DBGridUnidAtend->setDataSource(DsUnidAtend);
    DBGridUnidAtend->SetReadOnly(true);
    DBGridUnidAtend->setWordWrap(false);
    LbQtde = MakeLabel(this, "LbQtde", fQtdeRegistros(0));

    GrbInformacoes = MakeNamed<QGroupBox>(this, "GrbInformacoes");
    GrbInformacoes->setTitle(QStringLiteral("Informações de Atendimento"));
    auto* gi = new QGridLayout(GrbInformacoes);
    LbHorario = info(GrbInformacoes, gi, "LbHorario", QStringLiteral("Horário de Atendimento:"), 0, 0);
    LbIntervaloAtend = info(GrbInformacoes, gi, "LbIntervaloAtend", QStringLiteral("Intervalo de Almoço:"), 1, 0);
    LbIntervalo = info(GrbInformacoes, gi, "LbIntervalo", QStringLiteral("Intervalo (Minutos):"), 2, 0);
    LbMaxManha = info(GrbInformacoes, gi, "LbMaxManha", QStringLiteral("Máximo de Atendimentos Manhã:"), 3, 0);
    LbMaxTarde = info(GrbInformacoes, gi, "LbMaxTarde", QStringLiteral("Máximo de Atendimentos Tarde:"), 4, 0);
    LbEncaixes = info(GrbInformacoes, gi, "LbEncaixes", QStringLiteral("Permite Encaixes:"), 5, 0);
    LbPrazoAgenda = info(GrbInformacoes, gi, "LbPrazoAgenda",
                         QStringLiteral("Prazo Máximo para Agendamento de Consultas (Dias):"), 0, 2);
    LbPrazoCancela = info(GrbInformacoes, gi, "LbPrazoCancela",
                          QStringLiteral("Prazo para Cancelamento ou Remarcação (Dias):"), 1, 2);
    LbRecepcao = info(GrbInformacoes, gi, "LbRecepcao", QStringLiteral("Atendimento na Recepção:"), 2, 2);
    LbResponsavel = info(GrbInformacoes, gi, "LbResponsavel", QStringLiteral("Responsável pelo Agendamento:"), 3, 2);
    LbCentralAtend = info(GrbInformacoes, gi, "LbCentralAtend", QStringLiteral("Central de Atendimento:"), 4, 2);
    gi->setColumnStretch(3, 1);

    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("Cancelar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(RgpTipoUnidAtend);
    topo->addWidget(RgpTipoPesquisa);
    topo->addWidget(paineis, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(LbQtde);
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(titulo);
    raiz->addLayout(topo);
    raiz->addWidget(DBGridUnidAtend, 1);
    raiz->addWidget(GrbInformacoes);
    raiz->addLayout(botoes);
    resize(980, 600);

    // Both groups share one handler, since a change of unit kind or of search kind makes the
    // listed units outdated in the same way.
    connect(BtgTipoUnidAtend, &QButtonGroup::idClicked, this, [this] { Guard([this] { RgpTipoClick(); }); });
    connect(BtgTipoPesquisa, &QButtonGroup::idClicked, this, [this] { Guard([this] { RgpTipoClick(); }); });
    ConnectGuarded(EdPesquisa, &QLineEdit::returnPressed, this, [this] { EdPesquisaKeyEnter(); });
    ConnectGuarded(DBLkpCmbUF, &DBLookupComboBox::dropDown, this, [this] { DBLkpCmbUFDropDown(); });
    // QComboBox emits activated even when the user picks the same entry again; the handlers
    // therefore compare the choice with the one recorded and search only on a real change.
    ConnectGuarded(DBLkpCmbUF, &QComboBox::activated, this, [this] { DBLkpCmbUFCloseUp(); });
    // Records the city before the user chooses, for DBLkpCmbCidadeCloseUp to compare; no city
    // counts as 0.
    ConnectGuarded(DBLkpCmbCidade, &DBLookupComboBox::dropDown, this,
                   [this] { SetTag(LbCidade, DBLkpCmbCidade->KeyValue().toInt()); });
    ConnectGuarded(DBLkpCmbCidade, &QComboBox::activated, this, [this] { DBLkpCmbCidadeCloseUp(); });
    ConnectGuarded(DBGridUnidAtend, &DBGrid::dblClicked, this, [this] { DBGridUnidAtendDblClick(); });
    // The dialog only reports OK: the choice itself is the row on which CdsUnidAtend stands.
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { done(mrOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

int TFrmSelec_UnidAtend::TipoUnidade() const
{
    // checkedId is -1 when no button is checked; qMax turns that into 0, the own units, and in
    // TipoPesquisa into the search by name.
    return qMax(0, BtgTipoUnidAtend->checkedId());
}

int TFrmSelec_UnidAtend::TipoPesquisa() const
{
    return qMax(0, BtgTipoPesquisa->checkedId());
}

void TFrmSelec_UnidAtend::FormShow()
{
    // Opens on the name panel and searches at once; with the edit still empty and the default
    // choices, this lists every own unit.
    qobject_cast<QStackedLayout*>(PnlNome->parentWidget()->layout())->setCurrentWidget(PnlNome);
    pPesquisa();
    const int tipoUsuario = logado(DM1->CdsUsuConn, "Tipo_Usuario");
    // Only users of kind 3 can lose the partner clinics, depending on their client's
    // SESMT_UnidAtend; for other kinds the button is left as built.
    if (tipoUsuario == 3)
        RbRedeCredenciada->setEnabled(fRedeCredenciadaPermitida(tipoUsuario, logado(DM1->CdsCli_Cfg, "SESMT_UnidAtend")));
}

// Runs the search for the current choices and leaves list, count and settings panel in step. The
// order matters: criteria, load, phone masks and columns, then the index and the starting row, and
// last the refresh of the panel.
void TFrmSelec_UnidAtend::pPesquisa()
{
    PesquisaUnidAtend p;
    p.iTipoUnidade = TipoUnidade();
    p.iTipoPesquisa = TipoPesquisa();
    p.iTipoUsuario = logado(DM1->CdsUsuConn, "Tipo_Usuario");
    p.iSESMT_UnidAtend = logado(DM1->CdsCli_Cfg, "SESMT_UnidAtend");
    p.iID_Contrato = logado(DM1->CdsCli_Cfg, "ID_Contrato");
    if (p.iTipoPesquisa == 1) {
        // The region search needs a state, as its statement compares P.UF with the value bound;
        // the focus goes to the combo so that the user can fill it in.
        if (DBLkpCmbUF->KeyValue().isNull()) {
            DBLkpCmbUF->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do estado."));
        }
        p.sUF = DBLkpCmbUF->KeyValue().toString();
        // No city chosen gives 0, for which fSQLUnidAtend leaves out the city condition and
        // searches the whole state.
        p.iCod_Municipio = DBLkpCmbCidade->KeyValue().toInt();
    } else {
        p.sNome = EdPesquisa->text();
    }
    const ConsultaUnidAtend c = fSQLUnidAtend(p);
    // Detached while the load, the index and Locate move the cursor, so the panel is not refilled
    // at each move. It is attached again below, where one direct call does the refresh.
    CdsUnidAtend->AfterScroll = nullptr;
    // A name search leaves the list indexed on the name: the region's keeps
    // the server's order (by city).
    CdsUnidAtend->SetIndexFieldNames(QString());
    pRetornaDataSetServer(CdsUnidAtend, c.sSQL, c.Valores);
    // Each unit's phone through the mask its digits call for.
    if (Field* fone = CdsUnidAtend->FindField(QStringLiteral("Fone1")))
        fone->SetRowMasks(fMascarasTelefone(), [](const Field& f, int linha) {
            return fMaskTelefone(f.DataSet()->valueAt(linha, f.Index()).toString());
        });
    // Fields and titles pair up by position, so a column added to or removed from one list needs
    // the same change in the other.
    DBGridUnidAtend->SetColumns({QStringLiteral("Nome_UnidAtend"), QStringLiteral("Fone1"), QStringLiteral("Endereco"),
                                 QStringLiteral("End_Nro"), QStringLiteral("Bairro"), QStringLiteral("Municipio"),
                                 QStringLiteral("UF"), QStringLiteral("Nome_RespAgendamento")},
                                {QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Logradouro"),
                                 QStringLiteral("Número"), QStringLiteral("Bairro"), QStringLiteral("Cidade"),
                                 QStringLiteral("UF"), QStringLiteral("Contato")});
    if (p.iTipoPesquisa == 0) {
        CdsUnidAtend->SetIndexFieldNames(QStringLiteral("Nome_UnidAtend"));
        // The logged company's own row, when listed.
        const int empresa = logado(DM1->CdsEmpConn, "ID_Empresa");
        // Partner rows carry other ids, so there, as when a name filter leaves the company out,
        // Locate usually fails and the list starts at its first row. Without a logged company (0)
        // the cursor is not moved here.
        if (empresa > 0 && !CdsUnidAtend->Locate(QStringLiteral("ID_UnidAtend"), empresa))
            CdsUnidAtend->First();
    }
    CdsUnidAtend->AfterScroll = [this](ClientDataSet&) { Guard([this] { CdsUnidAtendAfterScroll(); }); };
    LbQtde->setText(fQtdeRegistros(CdsUnidAtend->RecordCount()));
    CdsUnidAtendAfterScroll();
}

void TFrmSelec_UnidAtend::EdPesquisaKeyEnter()
{
    // An empty text is refused only here, on Enter; pPesquisa itself accepts it and lists every
    // unit, as FormShow relies on.
    if (EdPesquisa->text().trimmed().isEmpty()) {
        EdPesquisa->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    pPesquisa();
}

void TFrmSelec_UnidAtend::pMostraPainel()
{
    auto* pilha = qobject_cast<QStackedLayout*>(PnlNome->parentWidget()->layout());
    pilha->setCurrentWidget(TipoPesquisa() == 1 ? PnlRegiao : PnlNome);
}

// The old list is closed first, so units of the former kind cannot be confirmed under the new
// choice. By region, a state already chosen is searched at once; by name, the list stays empty
// until Enter is pressed.
void TFrmSelec_UnidAtend::RgpTipoClick()
{
    CdsUnidAtend->Close();
    pMostraPainel();
    if (TipoPesquisa() == 1) {
        // The states are loaded on the first change to the region search and reused afterwards.
        if (!CdsUF->Active())
            pRetornaDataSetServer(CdsUF, fSQLUFs());
        if (!DBLkpCmbUF->KeyValue().isNull())
            pPesquisa();
        else
            LbQtde->setText(fQtdeRegistros(0));
    } else {
        LbQtde->setText(fQtdeRegistros(0));
    }
    // With the dataset closed and no new search, no scroll event is due, so this call is what
    // hides the settings panel and disables Confirmar.
    CdsUnidAtendAfterScroll();
}

void TFrmSelec_UnidAtend::DBLkpCmbUFDropDown()
{
    // Records the state before the user chooses, for DBLkpCmbUFCloseUp to tell a new choice from a
    // repeated one.
    SetHint(LbUF, DBLkpCmbUF->KeyValue().toString());
    if (!CdsUF->Active() || CdsUF->RecordCount() <= 1) {
        // Reloads a list that is closed or has at most one row. The chosen key is read before the
        // reload and put back after it, so that refilling the list does not lose the state.
        const QVariant atual = DBLkpCmbUF->KeyValue();
        pRetornaDataSetServer(CdsUF, fSQLUFs());
        DBLkpCmbUF->SetKeyValue(atual);
    }
}

void TFrmSelec_UnidAtend::DBLkpCmbUFCloseUp()
{
    const QString uf = DBLkpCmbUF->KeyValue().toString();
    // With "SP" recorded, picking "SP" again keeps the cities and the list as they are; picking
    // "RJ" goes on to load its cities and search.
    if (uf.isEmpty() || uf == Hint(LbUF))
        return;
    SetHint(LbUF, uf);
    pRetornaDataSetServer(CdsMunicipios, fSQLMunicipiosUF(), {{QStringLiteral("UF"), uf}});
    // The city of the former state must be cleared before the search: its code together with the
    // new UF would match no unit of the new state. The recorded city goes to 0 with it, so any
    // city picked next counts as a change.
    DBLkpCmbCidade->SetKeyValue(QVariant());
    SetTag(LbCidade, 0);
    pPesquisa();
}

void TFrmSelec_UnidAtend::DBLkpCmbCidadeCloseUp()
{
    // An empty choice reads as 0, the same value recorded for "no city", so it starts no search
    // when none was chosen before.
    const int cidade = DBLkpCmbCidade->KeyValue().toInt();
    if (cidade == Tag(LbCidade))
        return;
    SetTag(LbCidade, cidade);
    pPesquisa();
}

// Called on each scroll and directly after a search or a change of kind. It must cope with a
// closed or empty dataset: it then hides the panel, disables Confirmar and returns before reading
// any column.
void TFrmSelec_UnidAtend::CdsUnidAtendAfterScroll()
{
    const bool linhas = CdsUnidAtend->Active() && !CdsUnidAtend->IsEmpty();
    GrbInformacoes->setVisible(linhas);
    BtnConfirmar->setEnabled(linhas);
    if (!linhas)
        return;
    const ClientDataSet* c = CdsUnidAtend;
    LbHorario->setText(hora(c, "Atend_Hora_Ini") + QStringLiteral(" às ") + hora(c, "Atend_Hora_Fin"));
    LbIntervaloAtend->setText(hora(c, "Atend_Inter_Ini") + QStringLiteral(" às ") + hora(c, "Atend_Inter_Fin"));
    LbIntervalo->setText(textoUnidade(c, "Atend_Intervalo"));
    LbMaxManha->setText(textoUnidade(c, "Atend_Max_Manha"));
    LbMaxTarde->setText(textoUnidade(c, "Atend_Max_Tarde"));
    LbPrazoAgenda->setText(textoUnidade(c, "Cons_Agen_Prz"));
    LbPrazoCancela->setText(textoUnidade(c, "Cons_Canc_Prz"));
    LbRecepcao->setText(fAtendRecepcao(fValorLista(c, "Atend_Recepcao")));
    LbResponsavel->setText(textoUnidade(c, "Nome_RespAgendamento"));
    LbEncaixes->setText(fPermiteEncaixes(fValorLista(c, "Encaixes")));
    const QString fone = textoUnidade(c, "Fone1");
    // The mask is chosen from the phone's own text, the same Fone1 shown in the grid; without a
    // phone the label is cleared, so the previous unit's number does not remain.
    LbCentralAtend->setText(fone.isEmpty() ? QString() : EditMask::formatMaskText(fMaskTelefone(fone), fone));
}

void TFrmSelec_UnidAtend::DBGridUnidAtendDblClick()
{
    // A double click does not pass through Confirmar, so its disabled state does not help here and
    // the row check is repeated.
    if (CdsUnidAtend->Active() && !CdsUnidAtend->IsEmpty())
        done(mrOk);
}

} // namespace vemo

#include "moc_USelec_UnidAtend.cpp"
