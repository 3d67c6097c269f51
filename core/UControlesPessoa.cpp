/*
 * Wires up the contact and address controls of a person's record form: phones, postal code,
 * e-mail, site, state, street type and municipality. The pLiga functions attach event filters and
 * signal handlers that keep working after the call, and these belong to the controls, so a form
 * calls them once per control while it is being built. Phone masks follow the focus: the filter
 * clears the mask on entry and pMascaraFone sets it again on leaving. Lists that do not change
 * during a run are kept in one cache shared by the combos that use the same SQL.
 */
#include "UControlesPessoa.h"

#include "UCEP.h"
#include "UControlesCadastro.h"
#include "UDM1.h"
#include "UFuncoes.h"

#include "core/rules/UTextos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FieldLink.h"
#include "platform/ui/Messages.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace vemo {

namespace {

// Only digits and Backspace reach the edit; keys that type nothing (arrows,
// Tab, Delete, shortcuts) pass.
bool fTeclaRecusada(const QKeyEvent* Tecla)
{
    const QString t = Tecla->text();
    // Tab and Enter do carry a text, but it is a control character, so isPrint lets them through.
    // Without that test the filter would swallow Tab and the user could not leave the edit by
    // keyboard.
    if (t.isEmpty() || Tecla->key() == Qt::Key_Backspace || !t.at(0).isPrint())
        return false;
    // A shortcut may arrive with a printable text, such as Alt plus a letter, and would otherwise
    // be refused as a typed letter.
    if (Tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    return !(t.size() == 1 && t.at(0).isDigit());
}

// Sits in front of an edit and returns true for a refused key, which stops the event before the
// edit sees it. With m_fone set, the watched object must be a DBEdit, because the cast in
// eventFilter is unchecked.
class FiltroDigitos : public QObject {
public:
    FiltroDigitos(QObject* dono, bool bFone) : QObject(dono), m_fone(bFone) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress)
            return fTeclaRecusada(static_cast<QKeyEvent*>(e));
        if (m_fone && e->type() == QEvent::FocusIn) {
            // The focus event is not consumed: after the mask is cleared it goes on to the edit,
            // which needs it to take the focus.
            if (Field* f = static_cast<DBEdit*>(o)->field())
                f->SetEditMask(QString());
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_fone;
};

} // namespace

void pMascaraFone(DBEdit* Fone, MascaraFone fMascara)
{
    // The mask is chosen from the field's value, not from the text in the edit, so the field must
    // already hold the new digits. An edit bound to no field is left alone.
    if (Field* f = Fone->field())
        f->SetEditMask(fMascara(f->AsString()));
}

void pLigaFone(DBEdit* Fone, MascaraFone fMascara)
{
    Fone->installEventFilter(new FiltroDigitos(Fone, true));
    // This is the counterpart of the FocusIn branch of FiltroDigitos; without it the number would
    // stay unmasked once the edit had been visited.
    QObject::connect(Fone, &QLineEdit::editingFinished, Fone, [Fone, fMascara] { pMascaraFone(Fone, fMascara); });
}

void pLigaFones(std::initializer_list<DBEdit*> Fones)
{
    for (DBEdit* fone : Fones)
        pLigaFone(fone);
}

void pSoDigitos(QLineEdit* Edit)
{
    // Passing false keeps the filter away from the DBEdit cast, which is why a plain QLineEdit is
    // accepted here.
    Edit->installEventFilter(new FiltroDigitos(Edit, false));
}

bool pPreencheEnderecoCEP(const QString& sCep, QWidget* TipoEnd, QWidget* UF, QWidget* Endereco, QWidget* Bairro,
                          QWidget* Cod_Municipio, QWidget* NomeMunicipio)
{
    const ClientDataSet* cfg = DM1->CdsCfgConn;
    // A closed configuration dataset or a missing Pesq_CEP column gives null, which selects the
    // web lookup just as a value other than 1 does.
    const Field* pesquisa = cfg->Active() ? cfg->FindField(QStringLiteral("Pesq_CEP")) : nullptr;
    const auto consulta = pesquisa && pesquisa->AsInteger() == 1 ? fPesquisaCEP : fPesquisaCEPWeb;
    return consulta(sCep, TipoEnd, UF, Endereco, Bairro, Cod_Municipio, NomeMunicipio);
}

bool pAbreEnderecoShell(const QString& sEndereco)
{
    const QString endereco = sEndereco.trimmed();
    if (endereco.isEmpty())
        return false;
    QUrl url(endereco);
    if (url.scheme().isEmpty())
        url = QUrl(QStringLiteral("http://") + endereco);
    return QDesktopServices::openUrl(url);
}

QUrl fUrlEmail(const QString& sEmail)
{
    // Only an address the e-mail rule accepts reaches the mail program: a
    // text with "?", "," or blanks would hand it more than one recipient.
    const QString email = sEmail.trimmed();
    if (!fValidaEmail(email))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // setPath takes the address as literal text instead of parsing it as a URL, so a "%" in it is
    // not read as an escape.
    url.setPath(email);
    return url;
}

QUrl fUrlSite(const QString& sSite)
{
    const QUrl url = QUrl::fromUserInput(sSite.trimmed());
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return QUrl();
    return url;
}

QString fMsgSiteInvalido(const QString& sSite)
{
    return QStringLiteral("O endereço \"%1\" não é um site da internet. Informe um endereço http:// ou https://.")
        .arg(sSite.trimmed());
}

bool pAbreSite(const QString& sSite)
{
    const QUrl url = fUrlSite(sSite);
    if (url.isEmpty()) {
        MsgBox(fMsgSiteInvalido(sSite));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void pLigaLinkEndereco(QLabel* Link, QLineEdit* Edit, QUrl (*fUrl)(const QString&))
{
    Link->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Both lambdas hold plain pointers with Link as their context, so Edit must live as long as
    // Link can be clicked.
    const auto habilita = [Link, Edit] { Link->setEnabled(!Edit->text().trimmed().isEmpty()); };
    QObject::connect(Edit, &QLineEdit::textChanged, Link, habilita);
    QObject::connect(Link, &QLabel::linkActivated, Link, [Edit, fUrl] {
        const QString texto = Edit->text().trimmed();
        if (texto.isEmpty())
            return;
        const QUrl url = fUrl(texto);
        // The rule itself selects the message: a function other than fUrlEmail gets the site
        // wording.
        if (url.isEmpty())
            MsgBox(fUrl == fUrlEmail ? QStringLiteral("E-mail inválido.") : fMsgSiteInvalido(texto));
        else
            QDesktopServices::openUrl(url);
    });
    // textChanged reports later changes only, so the starting state is set by hand.
    habilita();
}

void pConfereEmail(DBEdit* Edit)
{
    const QString email = Edit->field() ? Edit->field()->AsString() : QString();
    if (email.isEmpty() || fValidaEmail(email))
        return;
    // The focus moves first because MsgBoxAbort does not return to this function.
    Edit->setFocus();
    MsgBoxAbort(QStringLiteral("E-mail inválido."));
}

namespace {

// The rows of a fixed list of the server, read once per program run.
const DataPacket& fListaServidor(const QString& sSQL)
{
    // Keyed by the SQL text, so combos with the same query share one read. If the read throws,
    // nothing is inserted and the next call tries again. A later insert may move the entries, so
    // the returned reference is to be used at once.
    static QHash<QString, DataPacket> listas;
    auto it = listas.find(sSQL);
    if (it == listas.end()) {
        ClientDataSet lista;
        pRetornaDataSetServer(&lista, sSQL);
        it = listas.insert(sSQL, lista.Data());
    }
    return it.value();
}

// The combo's list, filled when the combo first shows a row of a dataset
// (the form's data is then on the server) or drops down.
void pListaFixa(DBLookupComboBox* Combo, const QString& sSQL, const char* sChave, const char* sTexto)
{
    auto* lista = new ClientDataSet(Combo);
    fLigaLista(Combo, lista, sChave, sTexto);
    const auto carrega = [Combo, lista, sSQL] {
        // A loaded list is never read again, while a failed load leaves it inactive, so the next
        // row change or drop-down retries.
        if (lista->Active() || !Combo->field())
            return;
        // This runs from a Qt signal, and exceptions must not travel through Qt's event loop.
        Guard([&] { lista->SetData(fListaServidor(sSQL)); });
    };
    QObject::connect(Combo->link(), &FieldLink::dataChanged, Combo, carrega);
    QObject::connect(Combo, &DBLookupComboBox::dropDown, Combo, carrega);
}

} // namespace

void pListaUF(DBLookupComboBox* Combo)
{
    // The order is by name although the code is shown, so AP (Amapá) comes before AM (Amazonas).
    pListaFixa(Combo, QStringLiteral("SELECT UF FROM UFs ORDER BY vemo_unaccent(lower(Nome))"), "UF", "UF");
}

void pListaTipoLogradouro(DBLookupComboBox* Combo)
{
    pListaFixa(Combo,
               QStringLiteral("SELECT Tipo_End, Tipo_End || ' - ' || Descricao AS Dsc_Tipo_End FROM Tipos_Logradouro"
                              " ORDER BY Tipo_End"),
               "Tipo_End", "Dsc_Tipo_End");
}

CodigoPesquisa fCodigoMunicipio(DBEdit* Cod_Municipio, QWidget* Nome, QLabel* Pesquisar, DataAwareControl* UF)
{
    CodigoPesquisa c;
    c.Edit = Cod_Municipio;
    c.Nome = Nome;
    c.Pesquisar = Pesquisar;
    c.sSQL = QStringLiteral("SELECT Nome FROM Municipios WHERE Cod_Municipio = ");
    c.sCampoNome = QStringLiteral("Nome");
    c.iModulo = 145;
    c.sCampoID = QStringLiteral("Cod_Municipio");
    c.sCampoDescricao = QStringLiteral("Nome");
    c.sCampoPadrao = QStringLiteral("Município");
    c.sTitulo = QStringLiteral("Municípios");
    // Without a UF control the row query and pEscolhido both stay unset, leaving them to the
    // caller.
    if (!UF)
        return c;
    // Chosen in the search or typed by its code, the municipality brings its state.
    c.sSQLLinha = QStringLiteral("SELECT Cod_Municipio, Nome, UF FROM Municipios WHERE Cod_Municipio = ");
    c.pEscolhido = [UF](ClientDataSet& Municipio) {
        const QVariant uf = Municipio.FieldByName(QStringLiteral("UF"))->Value();
        const Field* atual = UF->field();
        // A field already holding "SP" is not written again when the municipality is in SP. Null
        // is tested separately because it could read as the same empty text as a missing state.
        if (atual && !atual->IsNull() && atual->AsString() == uf.toString())
            return;
        fEscreveCampo(UF, uf);
    };
    return c;
}

void pMostraEnderecoPessoa(ClientDataSet* Pessoa, std::initializer_list<DBEdit*> Fones, ClientDataSet* CdsRegioes,
                           const CodigoPesquisa& Municipio)
{
    Pessoa->FieldByName(QStringLiteral("Cep"))->SetEditMask(QStringLiteral("99999-999;0; "));
    // The default mask rule is applied here; a form with its own rule has to call pMascaraFone
    // with it afterwards.
    for (DBEdit* fone : Fones)
        pMascaraFone(fone);
    const Field* regiao = Pessoa->FieldByName(QStringLiteral("ID_Regiao"));
    // A null region asks for ID -1, which keeps the SQL complete where an empty value would break
    // it.
    pRetornaDataSetServer(CdsRegioes, QStringLiteral("SELECT ID_Regiao, Descricao FROM Regioes WHERE ID_Regiao = %1")
                                          .arg(regiao->IsNull() ? -1 : regiao->AsInteger()));
    pMostraCodigo(Municipio);
}

} // namespace vemo
