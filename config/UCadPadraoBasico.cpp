/*
 * Lets sixteen code tables share one form, with title, description size and locked rows taken from
 * a table keyed by module number. The constructor builds the controls for all of them and hides
 * those of absence reasons; pPreparaModulo reveals these for module 135 and decides whether the
 * current row may be changed. That decision is held in the automatic editing of DsPadrao, from
 * which pRegistroMostrado later sets the controls. RegistraCampos registers the matching columns
 * from the same table.
 */
#include "UCadPadraoBasico.h"

#include "core/UCamposModulos.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"

namespace vemo {

namespace {

constexpr qint16 kMotAfast = 135;

// Gives null for a module that has no row in the table, in which case pPreparaModulo leaves the
// form as the constructor built it.
const CadastroPadraoBasico* fCadastro(qint16 modulo)
{
    for (const CadastroPadraoBasico& c : fCadastrosPadraoBasico()) {
        if (c.modulo == modulo)
            return &c;
    }
    return nullptr;
}

} // namespace

const QList<CadastroPadraoBasico>& fCadastrosPadraoBasico()
{
    // The last number locks the lowest keys: with 2, as in module 137, keys 1 and 2 are fixed and
    // 3 is the first that can be changed. With 0 no row is locked.
    static const QList<CadastroPadraoBasico> cadastros = {
        {22, "Vemo® q5 - Centro de Custos", 50, true, 0},
        {104, "Vemo® q5 - Materiais Biológicos", 50, true, 0},
        {107, "Vemo® q5 - Tipos de Equipamentos EPIs", 100, false, 0},
        {120, "Vemo® q5 - Regiões", 40, true, 0},
        {122, "Vemo® q5 - Mídias de Propaganda", 50, true, 0},
        {123, "Vemo® q5 - Motivos de Cancelamento de Contratos", 50, true, 0},
        {125, "Vemo® q5 - Grupos Homogêneos de Exposição", 50, true, 0},
        {126, "Vemo® q5 - Coberturas", 50, true, 0},
        {127, "Vemo® q5 - Estruturas", 50, true, 0},
        {128, "Vemo® q5 - Janelas", 50, true, 0},
        {129, "Vemo® q5 - Pisos", 50, true, 0},
        {130, "Vemo® q5 - Ventilações", 50, true, 0},
        {131, "Vemo® q5 - Iluminações", 50, true, 0},
        {135, "Vemo® q5 - Motivos de Afastamento", 350, true, 0},
        {137, "Vemo® q5 - Motivos de Cancelamento de Títulos", 50, false, 2},
        {138, "Vemo® q5 - Tipos de Compromisso", 30, true, 6},
    };
    return cadastros;
}

QStringList fItensTpMotAfast()
{
    // The order matters: the constructor pairs these captions by position with the values 1, 2 and
    // 3, so the second one is stored as 2. Reordering them would change the meaning of saved rows.
    return {QStringLiteral("Ocupacional "), QStringLiteral("Assistencial "), QStringLiteral("Não Relacionado á Saúde")};
}

TFrmCadPadraoBasico::TFrmCadPadraoBasico(QWidget* parent) : TFrmCadastro(0, parent)
{
    setObjectName(QStringLiteral("FrmCadPadraoBasico"));
    DBEdCodigo = Campo<DBEdit>("LbCodigo", QStringLiteral("Código"), "DBEdCodigo", "codMotAfast", 0, 1);
    LbCodigo = PanelDados->findChild<QLabel*>(QStringLiteral("LbCodigo"));
    DBEdCodigo->setMaximumWidth(60);
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 2);
    LbDescricao = PanelDados->findChild<QLabel*>(QStringLiteral("LbDescricao"));
    DBCkbStatus = CampoStatus(0, 3);

    DBRgptpMotAfast = Controle<DBRadioGroup>("DBRgptpMotAfast", 1, 0, 3);
    DBRgptpMotAfast->setTitle(QStringLiteral("Tipo Motivo"));
    DBRgptpMotAfast->SetColumns(3);
    DBRgptpMotAfast->SetItems(fItensTpMotAfast(), {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    DBRgptpMotAfast->setDataSource(DsPadrao);
    DBCkbeSocial = Controle<DBCheckBox>("DBCkbeSocial", 1, 3);
    DBCkbeSocial->setText(QStringLiteral("eSocial"));
    DBCkbeSocial->setDataSource(DsPadrao);
    DBCkbeSocial->SetReversed(true);
    // Hidden at first because their columns are registered for module 135 alone; pPreparaModulo
    // shows them again for that module.
    for (QWidget* w : std::initializer_list<QWidget*>{LbCodigo, DBEdCodigo, DBRgptpMotAfast, DBCkbeSocial})
        w->setVisible(false);

    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(4, 1);
    resize(720, 140);
}

void TFrmCadPadraoBasico::pPreparaModulo()
{
    const CadastroPadraoBasico* c = fCadastro(Modulo());
    if (!c)
        return;
    SetCaption(QString::fromUtf8(c->titulo));
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o ID"));
    if (Modulo() == kMotAfast) {
        // The data fields of these two controls are set only now, as the other modules' datasets
        // have no such columns.
        DBRgptpMotAfast->setDataField(QStringLiteral("tpMotAfast"));
        DBCkbeSocial->setDataField(QStringLiteral("tabeSocial"));
        for (QWidget* w : std::initializer_list<QWidget*>{LbCodigo, DBEdCodigo, DBRgptpMotAfast, DBCkbeSocial})
            w->setVisible(true);
        // Others who open an absence reason see the eSocial flag, but only the maintenance user
        // can change it.
        DBCkbeSocial->setEnabled(fIDUsuarioLogado() == kID_UsuarioManutencao);
        resize(760, 200);
    } else {
        // The code column is not the other tables'.
        DBEdCodigo->setDataField(QString());
    }
    // Rows the system keeps (the first of some tables) cannot be changed.
    ClientDataSet* ds = Cadastro();
    const Field* chave = ds->FindField(QString::fromLatin1(DefinicaoModulo().chave));
    // With a limit of 6, key 6 turns automatic editing off and key 7 leaves it on. When a limit
    // exists and the key field is not found, the row counts as locked.
    DsPadrao->SetAutoEdit(c->ultimaFixa == 0 || (chave && chave->AsInteger() > c->ultimaFixa));
}

void TFrmCadPadraoBasico::pNovoRegistro()
{
    // The two columns filled below exist only in the dataset of module 135, so the other modules
    // must leave before FieldByName asks for them.
    if (Modulo() != kMotAfast)
        return;
    ClientDataSet* ds = Cadastro();
    // Starts a new absence reason on the first kind of the radio group, whose value is 1.
    ds->FieldByName(QStringLiteral("tpMotAfast"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("tabeSocial"))->SetAsInteger(1);
}

void TFrmCadPadraoBasico::pRegistroMostrado()
{
    // A record not yet saved has no fixed key to protect, so its controls are left as they are.
    if (!Gravado())
        return;
    // Turning off automatic editing affects the data source; the description and status controls
    // are set to match, so a locked row also looks locked.
    pHabDBEdit(DBEdDescricao, DsPadrao->AutoEdit());
    DBCkbStatus->setEnabled(DsPadrao->AutoEdit());
}

void TFrmCadPadraoBasico::RegistraCampos()
{
    for (const CadastroPadraoBasico& c : fCadastrosPadraoBasico()) {
        const vemo::Modulo* m = fModulo(c.modulo);
        const QString chave = QString::fromLatin1(m->chave);
        const int tamanho = c.tamanho;
        const bool obrigatoria = c.descricaoObrigatoria;
        const qint16 modulo = c.modulo;
        RegistraCamposModulo(QString::fromLatin1(m->cds.nome), [=](ClientDataSet& ds) {
            pCamposCatalogo(ds, chave, tamanho, obrigatoria);
            // These columns must keep the names used by the constructor, pPreparaModulo and
            // pNovoRegistro.
            if (modulo == kMotAfast)
                pAdicionaCampos(ds, {{"codMotAfast", FieldType::String, 2, "Código", true, true, true},
                                     {"tpMotAfast", FieldType::SmallInt, 0, "Tipo Motivo"},
                                     {"tabeSocial", FieldType::SmallInt, 0, "eSocial"}});
            // Cost centres carry a company column that has no control on this form.
            if (modulo == 22)
                pAdicionaCampos(ds, {{"ID_Empresa", FieldType::Integer, 0, "Empresa"}});
            pCamposAuditoria(ds);
        });
    }
}

} // namespace vemo

#include "moc_UCadPadraoBasico.cpp"
