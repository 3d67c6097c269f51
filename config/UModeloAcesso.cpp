/*
 * Keeps the access rows in one flat list, in the order the packet gives them, beside a parallel
 * list with the index of each resource's module row and a copy of the rows as last loaded or
 * written. Carrega fills all three. Estado decides from the editable flag, the menu group and the
 * module whether a box may change; Marca, Completo and Nenhum ask it before they touch a row.
 * Alterado and Alteracoes find pending changes by comparing the rows with the copy, so Gravado has
 * to be called once a write has succeeded, or the same rows are sent again.
 */
#include "UModeloAcesso.h"

namespace vemo::config {

// The module number is appended even when it is 0, so the row of menu group 1 gives "10".
QString LinhaAcesso::chave() const
{
    QString k = QString::number(menu) + QString::number(modulo);
    if (recurso != 0)
        k += QString::number(recurso) + u'R';
    return k;
}

// Each module row must come before its own resources, because a resource is tied to the last
// module row seen.
void TModeloAcesso::Carrega(const DataPacket& dados)
{
    m_linhas.clear();
    m_modulos.clear();
    auto col = [&](const char* nome) { return dados.fieldIndex(QString::fromLatin1(nome)); };
    const int cMenu = col("ID_Menu"), cModulo = col("ID_Modulo"), cRecurso = col("ID_Recurso"),
              cDescricao = col("Descricao"), cHabilita = col("Habilita"), cCA = col("CA"), cConsultar = col("Consultar"),
              cAlterar = col("Alterar"), cIncluir = col("Incluir"), cExcluir = col("Excluir");
    // A NULL flag grants, as in the rights check.
    auto valor = [](const Row& r, int c) { return c < 0 || r[c].isNull() ? 0 : (r[c].toInt() == 0 ? 0 : 1); };
    // Index in m_linhas of the last module row read, -1 until there is one.
    int moduloAtual = -1;
    for (const Row& r : dados.rows) {
        LinhaAcesso l;
        l.menu = r[cMenu].toInt();
        l.modulo = r[cModulo].toInt();
        l.recurso = r[cRecurso].toInt();
        l.descricao = r[cDescricao].toString();
        // valor turns a null or absent flag into 0, so such a row gets the four boxes; any other
        // number than 0 becomes 1, which lets the rest of the class compare with 0 and 1 only.
        l.habilita = valor(r, cHabilita) == 1;
        l.CA = valor(r, cCA);
        l.Consultar = valor(r, cConsultar);
        l.Alterar = valor(r, cAlterar);
        l.Incluir = valor(r, cIncluir);
        l.Excluir = valor(r, cExcluir);
        int pai = -1;
        if (l.ehModulo()) {
            // At load an enable-box module leaves its resources open; a
            // four-box one when it grants view.
            l.aberto = l.habilita || l.Consultar == 0;
            // The row is appended further down, so the size before that is the index it will have.
            moduloAtual = int(m_linhas.size());
        } else if (l.ehRecurso()) {
            // A resource that does not match the last module in both numbers keeps -1 as its
            // module, and Estado then holds its boxes disabled.
            if (moduloAtual >= 0 && m_linhas[moduloAtual].menu == l.menu && m_linhas[moduloAtual].modulo == l.modulo) {
                pai = moduloAtual;
                ++m_linhas[moduloAtual].recursos;
            }
        }
        m_linhas.append(l);
        // Appended for every row, menu groups and modules included, so that both lists share the
        // same indexes.
        m_modulos.append(pai);
    }
    m_originais = m_linhas;
}

int TModeloAcesso::Indice(int iMenu, int iModulo, int iRecurso) const
{
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaAcesso& l = m_linhas[i];
        if (l.menu == iMenu && l.modulo == iModulo && l.recurso == iRecurso)
            return i;
    }
    return -1;
}

QList<int> TModeloAcesso::Menus() const
{
    QList<int> r;
    for (const LinhaAcesso& l : m_linhas)
        if (l.ehMenu())
            r << l.menu;
    return r;
}

// Menu group and module rows give -1 too, as does an index outside the list.
int TModeloAcesso::modulo(int iLinha) const
{
    return m_modulos.value(iLinha, -1);
}

// A group without a row of its own counts as refused, which locks its modules and resources.
bool TModeloAcesso::menuConcedido(int iMenu) const
{
    const int i = Indice(iMenu, 0);
    return i >= 0 && m_linhas[i].CA == 0;
}

EstadoCaixa TModeloAcesso::Menu(int iMenu) const
{
    const int i = Indice(iMenu, 0);
    if (i < 0)
        return {};
    return {m_linhas[i].CA == 0, m_editavel};
}

// The one place that decides whether a box of a module or resource may change; an index out of
// range gives unchecked and disabled, so callers may pass the -1 of Indice.
EstadoCaixa TModeloAcesso::Estado(int iLinha, CaixaAcesso caixa) const
{
    if (iLinha < 0 || iLinha >= m_linhas.size() || m_linhas[iLinha].ehMenu())
        return {};
    const LinhaAcesso& l = m_linhas[iLinha];
    // The kind of box must match the kind of row: Habilitar on a four-box row, or Alterar on an
    // enable-box row, stops here.
    if ((caixa == CaixaAcesso::Habilitar) != l.habilita)
        return {};
    // Whether the row can be changed at all: its menu group granted and, for
    // a resource, its module open.
    bool alcancavel = m_editavel && menuConcedido(l.menu);
    if (l.ehRecurso()) {
        const int m = modulo(iLinha);
        alcancavel = alcancavel && m >= 0 && m_linhas[m].aberto;
    }
    // With Alterar at 0 the view box shows checked but locked; it opens again once edit, insert
    // and delete are all back at 1.
    const bool implicito = l.Alterar == 0 || l.Incluir == 0 || l.Excluir == 0;
    switch (caixa) {
    case CaixaAcesso::Consultar: return {l.Consultar == 0, alcancavel && !implicito};
    case CaixaAcesso::Alterar: return {l.Alterar == 0, alcancavel};
    case CaixaAcesso::Incluir: return {l.Incluir == 0, alcancavel};
    case CaixaAcesso::Excluir: return {l.Excluir == 0, alcancavel};
    case CaixaAcesso::Habilitar: return {l.CA == 0, alcancavel};
    }
    return {};
}

bool TModeloAcesso::BotoesHabilitados(int iLinha) const
{
    // The buttons of a row go with its edit box.
    return Estado(iLinha, CaixaAcesso::Alterar).habilitado;
}

// Only the group's own CA changes. The flags of its modules and resources stay as they are, so
// granting the group again brings back the earlier ticks.
bool TModeloAcesso::MarcaMenu(int iMenu, bool bMarcado)
{
    const int i = Indice(iMenu, 0);
    if (i < 0 || !m_editavel)
        return false;
    m_linhas[i].CA = bMarcado ? 0 : 1;
    return true;
}

bool TModeloAcesso::Marca(int iLinha, CaixaAcesso caixa, bool bMarcado)
{
    // This also rejects a bad index, so the access to m_linhas below is within range.
    if (!Estado(iLinha, caixa).habilitado)
        return false;
    LinhaAcesso& l = m_linhas[iLinha];
    const int v = bMarcado ? 0 : 1;
    switch (caixa) {
    case CaixaAcesso::Consultar: l.Consultar = v; break;
    case CaixaAcesso::Alterar: l.Alterar = v; break;
    case CaixaAcesso::Incluir: l.Incluir = v; break;
    case CaixaAcesso::Excluir: l.Excluir = v; break;
    case CaixaAcesso::Habilitar:
        // An action enabled is usable: its module's statements check view,
        // edit, insert and delete, and they go with the box.
        l.CA = l.Consultar = l.Alterar = l.Incluir = l.Excluir = v;
        break;
    }
    // Edit, insert or delete granted: view too.
    if (bMarcado && caixa != CaixaAcesso::Consultar && caixa != CaixaAcesso::Habilitar)
        l.Consultar = 0;
    // Has to run after view is settled, since it copies view into CA: ticking Alterar on a fully
    // refused resource sets Alterar to 0, then Consultar to 0, and only then CA to 0.
    acessoDosQuatro(l);
    reabre(iLinha);
    return true;
}

void TModeloAcesso::acessoDosQuatro(LinhaAcesso& l)
{
    // A four-box resource is reached while it grants view (any box ticked
    // grants it): the forms ask for its access (a client's pages).
    if (l.ehRecurso() && !l.habilita)
        l.CA = l.Consultar;
}

bool TModeloAcesso::Completo(int iLinha)
{
    if (!BotoesHabilitados(iLinha))
        return false;
    preenche(iLinha, 0);
    return true;
}

bool TModeloAcesso::Nenhum(int iLinha)
{
    if (!BotoesHabilitados(iLinha))
        return false;
    preenche(iLinha, 1);
    return true;
}

// Callers check BotoesHabilitados first, so iLinha is a valid four-box row here. A module's own CA
// is left alone; only resources have theirs set.
void TModeloAcesso::preenche(int iLinha, int iValor)
{
    LinhaAcesso& l = m_linhas[iLinha];
    l.Consultar = l.Alterar = l.Incluir = l.Excluir = iValor;
    acessoDosQuatro(l);
    reabre(iLinha);
    // "Completo" and "Nenhum" on a module are the whole module: every box of
    // its resources too (an enable box with its four flags).
    if (!l.ehModulo())
        return;
    // Stops at the first row that belongs elsewhere, so a module's resources must follow it
    // without a gap: a module at index 4 with three resources covers 5 to 7. They are written
    // directly and not through Marca, because after "Nenhum" reabre has already closed the module
    // and Estado would refuse each one.
    for (int i = iLinha + 1; i < m_linhas.size() && modulo(i) == iLinha; ++i) {
        LinhaAcesso& r = m_linhas[i];
        r.CA = r.Consultar = r.Alterar = r.Incluir = r.Excluir = iValor;
    }
}

// Stricter than the rule at load for enable-box modules: one loaded with CA 1 starts open, but
// unticking its box closes it. Closing locks the resources without changing their flags.
void TModeloAcesso::reabre(int iLinha)
{
    LinhaAcesso& l = m_linhas[iLinha];
    if (l.ehModulo())
        l.aberto = l.Consultar == 0 || (l.habilita && l.CA == 0);
}

// Only the five flags are compared, so a box ticked and then unticked again counts as unchanged if
// nothing else moved.
bool TModeloAcesso::Alterado(int iNivel) const
{
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaAcesso& l = m_linhas[i];
        const int nivel = l.ehMenu() ? 1 : (l.ehModulo() ? 2 : 3);
        if ((iNivel == 0 || iNivel == nivel) && !(l == m_originais[i]))
            return true;
    }
    return false;
}

// One line per changed row, with the three key numbers first and then all five flags, not just the
// changed ones. Ticking view on the fully refused resource 12 of menu 2, module 301 gives
// "2;301;12;0;0;1;1;1" and a line break. Without changes the text is empty.
QString TModeloAcesso::Alteracoes() const
{
    QString r;
    for (int i = 0; i < m_linhas.size(); ++i) {
        const LinhaAcesso& l = m_linhas[i];
        if (l == m_originais[i])
            continue;
        QStringList v;
        for (const int n : {l.menu, l.modulo, l.recurso, l.CA, l.Consultar, l.Alterar, l.Incluir, l.Excluir})
            v << QString::number(n);
        r += v.join(u';') + u'\n';
    }
    return r;
}

void TModeloAcesso::Gravado()
{
    m_originais = m_linhas;
}

} // namespace vemo::config
